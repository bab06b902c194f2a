/*
 * A dialog that lists the portal's libraries in an editable grid and lets the user connect to one,
 * add or remove one, or change a library's location. Each action goes through a TPortalLibraries
 * built over the global data module, and its outcome comes back as a PortalChange whose error
 * text, if any, is shown. The grid model is made at the first showing, and two connections keep
 * the grid's current row and the model's current row in step. Every way of closing passes through
 * done(), which keeps pending cell edits and closes the list.
 */
#include "database/UFrmPortal.h"

#include "core/UApp.h"
#include "database/PortalLibraries.h"
#include "database/UDMLibrary.h"
#include "database/Unewlibrary.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/ItemEditors.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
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

// The model's columns are NOTE, BASE_PATH and DATE_CREATE, so the Location column has index 1.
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

    // A button 22 px wide at the cell's right edge, inset 1 px top and bottom. For a cell whose
    // right() is 399, the button spans x 377 to 398.
    static QRect buttonRect(const QRect &cell) { return QRect(cell.right() - 22, cell.top() + 1, 22, cell.height() - 2); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem text = option;
        // The text stops 24 px before the right edge, so it never runs under the 22 px button and
        // keeps a 2 px gap.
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
        // Only a release inside the button counts as a click. Returning true keeps the event from
        // the base handler, so the click does not also start editing the cell.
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
    // Close goes through done(), so pending edits are kept and the list is closed as for every
    // other way out.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(Closed); });
}

void TFrmPortal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

TPortalLibraries TFrmPortal::Libraries() const
{
    // Each call builds a new TPortalLibraries over the global module; the form keeps no copy of
    // it.
    return TPortalLibraries(*DMLibrary);
}

void TFrmPortal::ShowFailure(const PortalChange &change)
{
    // An empty error means there is nothing to show, whether the action succeeded or was given up.
    if (!change.Error.isEmpty())
        ui::prompter().error(change.Error, this);
}

void TFrmPortal::FormShow()
{
    try {
        Libraries().Open(Mode == QLatin1String("new"));
    } catch (const std::exception &e) {
        // A portal that another instance of the program holds is sound: only a damaged or
        // missing one asks for a reinstall.
        const auto *dbError = dynamic_cast<const fb::Error *>(&e);
        if (dbError && fb::connectFailureOf(*dbError) == fb::ConnectFailure::InUse)
            ui::prompter().error(App->Translate("The library list is in use by another Shelvista window started from the same program folder; close that window first"), this);
        else
            ui::prompter().message(App->Translate("Reinstall programm"), this);
        // Queued so that the dialog closes after the show event has finished, not from inside it.
        QMetaObject::invokeMethod(this, [this] { done(Closed); }, Qt::QueuedConnection);
        return;
    }
    data::DataSet &portal = Libraries().List();
    if (!Model) {
        // Made at the first showing, after the windows were translated: the titles are translated here.
        Model = new data::DataSetModel(&portal,
                                       {{"NOTE", App->Translate("Description")},
                                        {"BASE_PATH", App->Translate("Location")},
                                        {"DATE_CREATE", App->Translate("Date")}},
                                       this);
        Model->setEditable(true);
        connect(Model, &data::DataSetModel::failed, this, [this](const QString &message) { ui::prompter().error(message, this); });
        DBGridEh1->setModel(Model);
        // The clicked row becomes current first, because EditLocation reads the current row.
        DBGridEh1->setItemDelegateForColumn(LocationColumn, new LocationButtonDelegate([this](int row) {
            Model->setCurrentRow(row);
            EditLocation();
        }, this));
        connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, Model,
                [this](const QModelIndex &current) { Model->setCurrentRow(current.row()); });
        connect(Model, &data::DataSetModel::currentRowChanged, this, [this](int row) {
            // Moving the grid only when its row differs stops the two connections from calling
            // each other in a loop.
            if (row >= 0 && DBGridEh1->currentIndex().row() != row)
                DBGridEh1->setCurrentIndex(Model->index(row, 0));
        });
        DBGridEh1->setColumnWidth(0, 180);
        DBGridEh1->setColumnWidth(LocationColumn, 300);
        DBGridEh1->setColumnWidth(2, 110);
    }
    // recNo counts from 1, and 0 means there is no current record; record 3 selects grid row 2.
    if (portal.recNo() > 0)
        DBGridEh1->setCurrentIndex(Model->index(portal.recNo() - 1, 0));
}

void TFrmPortal::ConnectClick()
{
    // An edit still in its cell editor goes to the list first; an edit that reached the list but
    // was not posted is posted by Connect.
    ui::commitOpenEditors(DBGridEh1);
    const PortalChange chosen = Libraries().Connect();
    ShowFailure(chosen);
    if (chosen.Done)
        done(Connected);
}

void TFrmPortal::AddClick()
{
    // The fields are cleared before and after, so the form opens empty and keeps no earlier entry.
    frmNewLibrary->edtServer->clear();
    frmNewLibrary->edtPath->clear();
    if (frmNewLibrary->exec() != TfrmNewLibrary::Cancelled)
        ShowFailure(Libraries().Add(frmNewLibrary->ConnectionString));
    frmNewLibrary->edtServer->clear();
    frmNewLibrary->edtPath->clear();
}

void TFrmPortal::RemoveClick()
{
    ShowFailure(Libraries().Remove());
}

void TFrmPortal::EditLocation()
{
    if (!Libraries().HasCurrentRow())
        return;
    const QString location = Libraries().CurrentLocation();
    // The stored location is split into server and path to fill the form's fields.
    const LibraryLocation parts = TPortalLibraries::SplitLocation(location);
    frmNewLibrary->edtServer->setText(parts.Server);
    frmNewLibrary->edtPath->setText(parts.Path);
    frmNewLibrary->edtConnectionString->setText(location);
    if (frmNewLibrary->exec() != TfrmNewLibrary::Cancelled)
        ShowFailure(Libraries().SetLocation(frmNewLibrary->ConnectionString));
    frmNewLibrary->edtServer->clear();
    frmNewLibrary->edtPath->clear();
}

void TFrmPortal::done(int result)
{
    // However the window closes, an edit still in its cell editor is kept and the portal is let go.
    ui::commitOpenEditors(DBGridEh1);
    // The data module may already be gone at shutdown; then there is no list to close.
    if (DMLibrary)
        Libraries().Close();
    QDialog::done(result);
}
