/*
 * A dialog that lists every author from the library by last name and lets the user pick the one
 * another author is linked onto. Each showing re-reads the list and makes SourceAutorID's row
 * current. "Ok" or a double-click stores the current row's autorid in TargetAutorID and ends with
 * 10, unless it is the source author. "Cancel" and Esc end with 99. Every ending closes the list
 * and commits its transaction before the dialog closes.
 */
#include "editing/UfrmAutors.h"

#include "core/UApp.h"
#include "mainwindow/MainImages.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

// Set by each constructor, so it points at the latest instance; the destructor clears it only
// while it still points at that instance.
TfrmAutors *frmAutors = nullptr;

TfrmAutors::TfrmAutors(fb::Database &library, QWidget *parent)
    : QDialog(parent)
    , pFIBTransaction1(library)
    , qAuthors(library, pFIBTransaction1)
{
    setObjectName("frmAutors");
    frmAutors = this;
    setWindowTitle("Authors");
    resize(420, 480);
    qAuthors.setSql({"select autorid,lastname,firstname", " from autor", "order by lastname"});
    qAuthors.setKeyFields({"autorid"});

    auto *layout = new QVBoxLayout(this);
    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    DBGridEh1->setDataSetModel(
        new data::DataSetModel(&qAuthors, {{"lastname", "Lastname"}, {"firstname", "Firstname"}}, DBGridEh1));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    // The styler runs whenever a cell is painted and reads SourceAutorID at that moment, so a
    // value set after construction still colours the right row.
    DBGridEh1->cellDelegate()->setStyler([this](const QModelIndex &index, ui::CellLook &look) {
        if (qAuthors.value(index.row(), "autorid").toInt() == SourceAutorID)
            look.background = QColor::fromRgb(SourceColour);
    });
    layout->addWidget(DBGridEh1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(TImageList().icon(images::Ok), "Ok", this);
    ok->setObjectName("TeButton1");
    auto *cancel = new QPushButton(TImageList().icon(images::Cancel), "Cancel", this);
    cancel->setObjectName("TeButton2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmAutors::TeButton1Click);
    connect(cancel, &QPushButton::clicked, this, &TfrmAutors::reject);
    // A double-click goes through the same checks as "Ok" and cannot link an author onto itself
    // either.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TfrmAutors::TeButton1Click);
}

TfrmAutors::~TfrmAutors()
{
    // A later instance may already have taken the global; clearing it then would lose that
    // instance.
    if (frmAutors == this)
        frmAutors = nullptr;
}

void TfrmAutors::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // TargetAutorID is assigned before the self-link check, so a refused pick leaves the source's
    // id here until the next pick or showing.
    TargetAutorID = 0;
    try {
        // Closing first makes the open read the table again, so authors added or linked since the
        // last showing appear.
        qAuthors.close();
        qAuthors.open();
        qAuthors.locate("autorid", SourceAutorID);
    } catch (const fb::Error &error) {
        // The dialog stays open on a database error; "Ok" then does nothing because the list is
        // closed or empty.
        ui::prompter().error(error.message(), this);
    }
    DBGridEh1->setFocus();
}

void TfrmAutors::TeButton1Click()
{
    // With no open list or no rows there is nothing to choose, and TargetAutorID keeps its last
    // value.
    if (!qAuthors.isOpen() || qAuthors.isEmpty())
        return;
    TargetAutorID = qAuthors.field("autorid").toInt();
    if (TargetAutorID == SourceAutorID) {
        ui::prompter().error(App->Translate("Cannot link author onto itself"), this);
        return;
    }
    done(10);
}

void TfrmAutors::reject()
{
    // QDialog sends both "Cancel" and Esc through reject, so both end with 99 and go through done.
    done(99);
}

void TfrmAutors::done(int result)
{
    // The list is read anew at the next showing; no transaction stays open meanwhile.
    qAuthors.close();
    // Only an active transaction is committed.
    if (pFIBTransaction1.isActive())
        pFIBTransaction1.commit();
    QDialog::done(result);
}
