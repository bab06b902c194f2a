/*
 * Builds the users dialog over a dataset of USERS rows. UsersModel wraps the dataset for the grid:
 * it lets only the name and the password be edited, and it hashes a typed password before it
 * reaches the dataset, while PasswordDelegate masks the typing. A styler draws the two right
 * columns as icons chosen from those given to SetRightIcons. exec reopens the dataset before the
 * dialog runs. The toolbar deletes the current row, and the context menu flips OWNER or CANEDIT of
 * the current row through ToggleRight with edit, setField and post.
 */
#include "core/UUsers.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

TfrmUsers *frmUsers = nullptr;

namespace {

// These are column positions in the order of the field list UsersModel passes to DataSetModel. The
// flags, the styler, the widths and the password delegate all depend on this order.
enum UserColumn { OwnerColumn, CanEditColumn, IdColumn, NameColumn, PasswordColumn };

// The users as the window shows them: the name and the password are edited in place; the
// password column never shows anything, and a password typed into it is stored as its hash. An
// empty entry leaves the password as it was, so that opening the editor by mistake changes
// nothing.
class UsersModel : public data::DataSetModel
{
public:
    explicit UsersModel(data::DataSet *users, QObject *parent)
        : DataSetModel(users,
                       {{"OWNER", " "}, {"CANEDIT", " "}, {"USERID", " "}, {"USERNAME", "Name"}, {"PASS", "Password"}},
                       parent)
    {
        setEditable(true);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = DataSetModel::flags(index);
        // Only the name and the password stay editable. Rights change through the context menu,
        // and the id never changes.
        if (index.column() != NameColumn && index.column() != PasswordColumn)
            flags &= ~Qt::ItemIsEditable;
        return flags;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Gives an empty value for every role. Neither the view nor the editor ever receives the
        // stored hash, so the editor opens empty.
        if (index.column() == PasswordColumn)
            return QVariant();
        return DataSetModel::data(index, role);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (index.column() != PasswordColumn)
            return DataSetModel::setData(index, value, role);
        const QString password = value.toString();
        // Returns true without writing: the view takes the edit as accepted, and the stored hash
        // stays as it was.
        if (password.isEmpty())
            return true;
        return DataSetModel::setData(index, crypto::hashPassword(password), role);
    }
};

// The password cell is typed into masked.
class PasswordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a QLineEdit editor is masked; any other editor is returned unchanged.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setEchoMode(QLineEdit::Password);
        return editor;
    }
};

} // namespace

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
    auto *model = new UsersModel(&qUsers, DBGridEh1);
    DBGridEh1->setDataSetModel(model);
    // Editing starts only on a double click or the edit key, never by typing into a selected cell.
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    DBGridEh1->setItemDelegateForColumn(PasswordColumn, new PasswordDelegate(DBGridEh1));
    DBGridEh1->setColumnWidth(OwnerColumn, 28);
    DBGridEh1->setColumnWidth(CanEditColumn, 28);
    DBGridEh1->setColumnWidth(IdColumn, 50);
    DBGridEh1->setColumnWidth(NameColumn, 160);
    DBGridEh1->setColumnWidth(PasswordColumn, 120);
    DBGridEh1->cellDelegate()->setStyler([this](const QModelIndex &index, ui::CellLook &look) {
        if (index.column() != OwnerColumn && index.column() != CanEditColumn)
            return;
        // A right counts as held only for exactly 1. A value of 0, NULL or anything else shows
        // NoRightIcon, and the cell text is hidden in both cases.
        const bool held = index.data(data::DataSetModel::ValueRole).toInt() == 1;
        look.icon = !held ? NoRightIcon : index.column() == OwnerColumn ? OwnerIcon : CanEditIcon;
        look.textHidden = true;
    });
    // Errors the model reports while writing appear as an error message over this dialog.
    connect(model, &data::DataSetModel::failed, this,
            [this](const QString &message) { ui::prompter().error(message, this); });

    PopupMenu1 = new QMenu(this);
    QAction *setOwner = PopupMenu1->addAction("Set owner");
    setOwner->setObjectName("Setowner1_old");
    QAction *canEdit = PopupMenu1->addAction("Can Edit");
    canEdit->setObjectName("CustomItem1");
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the grid viewport's coordinates and is mapped to the screen for the
    // popup.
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
        // Closing before opening makes the dataset query again, so changes since the last showing
        // appear. A failure is reported and the dialog still runs, possibly over a closed dataset,
        // which the handlers below check for.
        qUsers.close();
        qUsers.open();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    return QDialog::exec();
}

void TfrmUsers::ToolButton2Click()
{
    // There is nothing to delete in a closed or empty dataset.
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
        // Example: a held value of 1 writes 0, while 0, NULL (which toInt reads as 0) or 2 write
        // 1.
        const int held = qUsers.field(field).toInt();
        qUsers.edit();
        qUsers.setField(field, held == 1 ? 0 : 1);
        qUsers.post();
    } catch (const std::exception &e) {
        // cancel drops the pending edit, so a failed edit or post does not leave the dataset in
        // edit state.
        qUsers.cancel();
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}
