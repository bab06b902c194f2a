/*
 * A modal dialog lists the user's own notes or citations from the data module's qOwnNotes or
 * qOwnCitate dataset, picked by the text kind given at construction, in a read-only grid of user,
 * date and text. ShowOwn hides the text panel, asks BaseWork to open the own list, and runs the
 * dialog only when that dataset comes back open; an exception from opening is reported and the
 * dialog stays hidden. Delete hands the kind to BaseWork->DeleteOwnText. View copies the current
 * row's NOTES field into the read-only panel under the grid, and either panel button clears and
 * hides it again. Each subclass names itself and registers in a global pointer, which its
 * destructor clears only while it still points at that instance.
 */
#include "reader/UViewOwnNotes.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"
#include "reader/ToolBarButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

TfrmViewOwnNotes *frmViewOwnNotes = nullptr;
TfrmViewOwnCitate *frmViewOwnCitate = nullptr;

namespace {

// Any kind other than Notes maps to qOwnCitate. The grid model and View both go through here, so
// the text viewed always comes from the dataset the grid shows.
data::DataSet &ownList(TBaseWork::TextKind kind)
{
    return kind == TBaseWork::TextKind::Notes ? DMLibrary->qOwnNotes : DMLibrary->qOwnCitate;
}

} // namespace

TfrmViewOwnTexts::TfrmViewOwnTexts(TBaseWork::TextKind kind, QWidget *parent)
    : QDialog(parent), Kind(kind)
{
    // Both kinds get the same title.
    setWindowTitle("Notes");
    resize(620, 420);
    ToolBar1 = new QToolBar(this);
    connect(AddToolBarButton(ToolBar1, "ToolButton1", "Delete"), &QAction::triggered, this,
            &TfrmViewOwnTexts::ToolButton1Click);
    connect(AddToolBarButton(ToolBar1, "ToolButton2", "View"), &QAction::triggered, this,
            &TfrmViewOwnTexts::ToolButton2Click);
    connect(AddToolBarButton(ToolBar1, "ToolButton3", "Close"), &QAction::triggered, this,
            &TfrmViewOwnTexts::ToolButton3Click);

    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    // The column order fixes the indexes below: 0 is the user, 1 is the date, and the notes column
    // is last, so it takes the stretch.
    DBGridEh1->setDataSetModel(new data::DataSetModel(
        &ownList(kind), {{"USERNAME", "User"}, {"DATENOTES", "Date"}, {"NOTES", "Notes"}}, DBGridEh1));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setColumnWidth(0, 110);
    DBGridEh1->setColumnWidth(1, 130);

    // The entry's text is shown to be read; nothing here is written back.
    pnEdit = new QWidget(this);
    pnEdit->setObjectName("pnEdit");
    Memo1 = new QPlainTextEdit(pnEdit);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    suiButton1 = new QPushButton("Ok", pnEdit);
    suiButton2 = new QPushButton("Cancel", pnEdit);
    suiButton1->setObjectName("suiButton1");
    suiButton2->setObjectName("suiButton2");
    connect(suiButton1, &QPushButton::clicked, this, &TfrmViewOwnTexts::HideEdit);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmViewOwnTexts::HideEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    auto *editLayout = new QVBoxLayout(pnEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(Memo1);
    editLayout->addLayout(buttons);
    pnEdit->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    // The stretch factors 2 and 1 give the grid two thirds of the height whenever the panel is
    // shown.
    layout->addWidget(DBGridEh1, 2);
    layout->addWidget(pnEdit, 1);
}

void TfrmViewOwnTexts::ShowOwn()
{
    // Cleared first, so text viewed during an earlier showing does not come back with the list.
    HideEdit();
    try {
        // If the dataset is closed after the call, the method returns quietly, without a message.
        if (!BaseWork->OpenOwnTexts(Kind).isOpen())
            return;
    } catch (const std::exception &e) {
        // The error goes over the parent because this dialog is not yet on screen.
        ui::prompter().error(QString::fromUtf8(e.what()), parentWidget());
        return;
    }
    exec();
}

void TfrmViewOwnTexts::ToolButton1Click()
{
    try {
        BaseWork->DeleteOwnText(Kind);
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), this);
    }
}

void TfrmViewOwnTexts::ToolButton2Click()
{
    data::DataSet &own = ownList(Kind);
    // A closed dataset or record number 0 means there is no current entry to view, so the panel
    // stays hidden.
    if (!own.isOpen() || own.recNo() == 0)
        return;
    try {
        Memo1->setPlainText(own.field("NOTES").toString());
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), this);
        return;
    }
    pnEdit->show();
}

void TfrmViewOwnTexts::ToolButton3Click()
{
    close();
}

void TfrmViewOwnTexts::HideEdit()
{
    Memo1->clear();
    pnEdit->hide();
}

TfrmViewOwnNotes::TfrmViewOwnNotes(QWidget *parent)
    : TfrmViewOwnTexts(TBaseWork::TextKind::Notes, parent)
{
    setObjectName("frmViewOwnNotes");
    // The global points at the most recently built instance.
    frmViewOwnNotes = this;
}

TfrmViewOwnNotes::~TfrmViewOwnNotes()
{
    // Checked, so that destroying an older instance does not clear a newer instance's
    // registration.
    if (frmViewOwnNotes == this)
        frmViewOwnNotes = nullptr;
}

TfrmViewOwnCitate::TfrmViewOwnCitate(QWidget *parent)
    : TfrmViewOwnTexts(TBaseWork::TextKind::Citations, parent)
{
    setObjectName("frmViewOwnCitate");
    frmViewOwnCitate = this;
}

TfrmViewOwnCitate::~TfrmViewOwnCitate()
{
    if (frmViewOwnCitate == this)
        frmViewOwnCitate = nullptr;
}
