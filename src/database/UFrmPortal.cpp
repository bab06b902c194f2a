#include "database/UFrmPortal.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "database/Unewlibrary.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/ConnectParams.h"
#include "platform/fb/Error.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

TFrmPortal *FrmPortal = nullptr;

namespace {

constexpr int LocationColumn = 1;

// Draws the always visible "..." button at the right end of the Location cells and reports its
// clicks.
class LocationButtonDelegate : public QStyledItemDelegate
{
public:
    LocationButtonDelegate(std::function<void(int row)> clicked, QObject *parent)
        : QStyledItemDelegate(parent), Clicked(std::move(clicked))
    {
    }

    static QRect buttonRect(const QRect &cell) { return QRect(cell.right() - 22, cell.top() + 1, 22, cell.height() - 2); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem text = option;
        text.rect.setRight(option.rect.right() - 24);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.text = QStringLiteral("...");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && buttonRect(option.rect).contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            Clicked(index.row());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void(int)> Clicked;
};

} // namespace

TFrmPortal::TFrmPortal(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("FrmPortal");
    setWindowTitle("Portal");
    resize(640, 320);

    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName("DBGridEh1");
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);
    DBGridEh1->verticalHeader()->hide();

    btnConnect = new QPushButton("Connect", this);
    btnAdd = new QPushButton("Add to portal", this);
    btnRemove = new QPushButton("Remove from portal", this);
    btnClose = new QPushButton("Close", this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {btnConnect, btnAdd, btnRemove})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);

    connect(btnConnect, &QPushButton::clicked, this, &TFrmPortal::ConnectClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmPortal::AddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TFrmPortal::RemoveClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(Closed); });
}

void TFrmPortal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmPortal::FormShow()
{
    data::DataSet &portal = DMLibrary->UpdPortal;
    try {
        DMLibrary->ConnectPortal();
        portal.open();
    } catch (const std::exception &) {
        ui::prompter().message(App->Translate("Reinstall programm"), this);
        QMetaObject::invokeMethod(this, [this] { done(Closed); }, Qt::QueuedConnection);
        return;
    }
    if (!Model) {
        Model = new data::DataSetModel(&portal, {{"NOTE", "Description"}, {"BASE_PATH", "Location"}, {"DATE_CREATE", "Date"}}, this);
        Model->setEditable(true);
        connect(Model, &data::DataSetModel::failed, this, [this](const QString &message) { ui::prompter().error(message, this); });
        DBGridEh1->setModel(Model);
        DBGridEh1->setItemDelegateForColumn(LocationColumn, new LocationButtonDelegate([this](int row) {
            Model->setCurrentRow(row);
            EditLocation();
        }, this));
        connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, Model,
                [this](const QModelIndex &current) { Model->setCurrentRow(current.row()); });
        connect(Model, &data::DataSetModel::currentRowChanged, this, [this](int row) {
            if (row >= 0 && DBGridEh1->currentIndex().row() != row)
                DBGridEh1->setCurrentIndex(Model->index(row, 0));
        });
        DBGridEh1->setColumnWidth(0, 180);
        DBGridEh1->setColumnWidth(LocationColumn, 300);
        DBGridEh1->setColumnWidth(2, 110);
    }
    if (Mode == QLatin1String("new"))
        portal.last();
    if (portal.recNo() > 0)
        DBGridEh1->setCurrentIndex(Model->index(portal.recNo() - 1, 0));
}

bool TFrmPortal::PostPendingEdit()
{
    // A cell editor commits when the click on a button takes the focus from it; an edit that
    // reached the dataset but was not posted is posted here.
    data::DataSet &portal = DMLibrary->UpdPortal;
    if (portal.state() == data::DataSet::State::Browse || portal.state() == data::DataSet::State::Inactive)
        return true;
    try {
        portal.post();
        return true;
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), this);
        return false;
    }
}

void TFrmPortal::ConnectClick()
{
    if (!PostPendingEdit())
        return;
    data::DataSet &portal = DMLibrary->UpdPortal;
    if (!portal.isOpen() || portal.isEmpty())
        return;
    App->DataBaseFile = portal.field("BASE_PATH").toString();
    App->SaveSettings();
    done(Connected);
}

void TFrmPortal::AddClick()
{
    frmNewLibrary->edtServer->clear();
    frmNewLibrary->edtPath->clear();
    if (frmNewLibrary->exec() != TfrmNewLibrary::Cancelled)
        WriteRow([](data::DataSet &portal) {
            portal.append();
            portal.setField("DATE_CREATE", QDateTime(QDate::currentDate(), QTime(0, 0)));
            portal.setField("NOTE", App->Translate("New Library"));
            portal.setField("BASE_PATH", frmNewLibrary->ConnectionString);
        });
    frmNewLibrary->edtServer->clear();
    frmNewLibrary->edtPath->clear();
}

void TFrmPortal::WriteRow(const std::function<void(data::DataSet &)> &change)
{
    data::DataSet &portal = DMLibrary->UpdPortal;
    try {
        change(portal);
        portal.post();
    } catch (const fb::Error &e) {
        portal.cancel();
        ui::prompter().error(e.message(), this);
    }
}

void TFrmPortal::RemoveClick()
{
    data::DataSet &portal = DMLibrary->UpdPortal;
    if (!portal.isOpen() || portal.isEmpty())
        return;
    try {
        portal.remove();
        portal.last();
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), this);
    }
}

void TFrmPortal::EditLocation()
{
    data::DataSet &portal = DMLibrary->UpdPortal;
    if (!portal.isOpen() || portal.isEmpty())
        return;
    const QString location = portal.field("BASE_PATH").toString();
    fb::ConnectParams where;
    where.database = location;
    if (where.isServer()) {
        const int colon = int(location.indexOf(QLatin1Char(':')));
        frmNewLibrary->edtServer->setText(location.left(colon));
        frmNewLibrary->edtPath->setText(location.mid(colon + 1));
    } else {
        // A local path has no server: leaving one in the edit would turn it into a server path.
        frmNewLibrary->edtServer->clear();
        frmNewLibrary->edtPath->setText(location);
    }
    frmNewLibrary->edtConnectionString->setText(location);
    if (frmNewLibrary->exec() != TfrmNewLibrary::Cancelled)
        WriteRow([](data::DataSet &portal) {
            portal.edit();
            portal.setField("BASE_PATH", frmNewLibrary->ConnectionString);
        });
    frmNewLibrary->edtServer->clear();
    frmNewLibrary->edtPath->clear();
}

void TFrmPortal::done(int result)
{
    // However the window closes, the portal is let go.
    if (DMLibrary)
        DMLibrary->DisconnectPortal();
    QDialog::done(result);
}
