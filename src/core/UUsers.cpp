#include "core/UUsers.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

TfrmUsers *frmUsers = nullptr;

TfrmUsers::TfrmUsers(data::DataSet &users, QWidget *parent)
    : QDialog(parent)
    , qUsers(users)
{
    setObjectName("frmUsers");
    setWindowTitle("Users");
    resize(420, 320);
    ToolBar1 = new QToolBar(this);
    ToolButton2 = ToolBar1->addAction("Delete");
    ToolButton2->setObjectName("ToolButton2");
    ToolButton4 = ToolBar1->addAction("Close");
    ToolButton4->setObjectName("ToolButton4");

    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    // The password hash stays out of the grid.
    DBGridEh1->setDataSetModel(new data::DataSetModel(
        &qUsers, {{"OWNER", " "}, {"CANEDIT", " "}, {"USERID", " "}, {"USERNAME", "Name"}}, DBGridEh1));
    DBGridEh1->setColumnWidth(0, 28);
    DBGridEh1->setColumnWidth(1, 28);
    DBGridEh1->setColumnWidth(2, 50);
    DBGridEh1->setColumnWidth(3, 200);
    DBGridEh1->cellDelegate()->setStyler([this](const QModelIndex &index, ui::CellLook &look) {
        if (index.column() > 1)
            return;
        const bool held = index.data(data::DataSetModel::ValueRole).toInt() == 1;
        look.icon = !held ? NoRightIcon : index.column() == 0 ? OwnerIcon : CanEditIcon;
        look.textHidden = true;
    });

    PopupMenu1 = new QMenu(this);
    QAction *setOwner = PopupMenu1->addAction("Set owner");
    setOwner->setObjectName("Setowner1_old");
    QAction *canEdit = PopupMenu1->addAction("Can Edit");
    canEdit->setObjectName("CustomItem1");
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGridEh1);

    connect(ToolButton2, &QAction::triggered, this, &TfrmUsers::ToolButton2Click);
    connect(ToolButton4, &QAction::triggered, this, &QDialog::close);
    connect(setOwner, &QAction::triggered, this, &TfrmUsers::Setowner1_oldClick);
    connect(canEdit, &QAction::triggered, this, &TfrmUsers::CustomItem1Click);
}

void TfrmUsers::SetRightIcons(const QIcon &owner, const QIcon &canEdit, const QIcon &none)
{
    OwnerIcon = owner;
    CanEditIcon = canEdit;
    NoRightIcon = none;
}

void TfrmUsers::SetToolIcons(const QIcon &remove, const QIcon &close)
{
    ToolButton2->setIcon(remove);
    ToolButton4->setIcon(close);
}

int TfrmUsers::exec()
{
    try {
        qUsers.close();
        qUsers.open();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    return QDialog::exec();
}

void TfrmUsers::ToolButton2Click()
{
    if (!qUsers.isOpen() || qUsers.isEmpty())
        return;
    try {
        qUsers.remove();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}

void TfrmUsers::Setowner1_oldClick()
{
    ToggleRight("OWNER");
}

void TfrmUsers::CustomItem1Click()
{
    ToggleRight("CANEDIT");
}

void TfrmUsers::ToggleRight(const QString &field)
{
    if (!qUsers.isOpen() || qUsers.isEmpty())
        return;
    try {
        const int held = qUsers.field(field).toInt();
        qUsers.edit();
        qUsers.setField(field, held == 1 ? 0 : 1);
        qUsers.post();
    } catch (const std::exception &e) {
        qUsers.cancel();
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}
