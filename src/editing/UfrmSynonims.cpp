/*
 * A synonyms editor with two grids: every author by last name, and the synonyms of the current
 * author. The synonyms query is tied to the authors query through autorid, and each query runs in
 * its own transaction. "Add" clears the names in the global frmNewSynonim and runs it; on 10 it
 * stores the synonym through AddSynonym and makes the new row current. "Remove" deletes the
 * current synonym through DeleteSynonym and keeps roughly the same position. Changes go through
 * Library, not through the grids' queries, so the synonyms are re-read after each one. Every
 * ending closes both queries, detail first, and commits both transactions.
 */
#include "editing/UfrmSynonims.h"

#include "database/AuthorWork.h"
#include "editing/UNewSynonim.h"
#include "mainwindow/MainImages.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSynonims *frmSynonims = nullptr;

namespace {

// Builds a titled group box holding a read-only grid with the dataset's last and first name
// columns. It adds the box to the layout and returns the grid, which belongs to the box.
ui::DataGrid *addGrid(QWidget *parent, QLayout *layout, const char *name, const char *title, data::DataSet &rows)
{
    auto *box = new QGroupBox(title, parent);
    auto *boxLayout = new QVBoxLayout(box);
    auto *grid = new ui::DataGrid(box);
    grid->setObjectName(name);
    grid->setDataSetModel(new data::DataSetModel(&rows, {{"lastname", "Lastname"}, {"firstname", "Firstname"}}, grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    boxLayout->addWidget(grid);
    layout->addWidget(box);
    return grid;
}

} // namespace

TfrmSynonims::TfrmSynonims(fb::Database &library, QWidget *parent)
    : QDialog(parent)
    , Library(library)
    , pFIBTransaction1(library)
    , pFIBTransaction2(library)
    , qAuthors(library, pFIBTransaction1)
    , qSynonims(library, pFIBTransaction2)
{
    setObjectName("frmSynonims");
    frmSynonims = this;
    setWindowTitle("Synonyms");
    resize(640, 460);
    qAuthors.setSql({"select autorid,lastname,firstname", " from autor", "order by lastname"});
    qAuthors.setKeyFields({"autorid"});
    qSynonims.setSql({"select autorid, firstname, lastname, nickname, id", "from autor_synonims",
                      "where autorid=:autorid", "order by id"});
    qSynonims.setKeyFields({"id"});
    // The master pairs its autorid with the synonyms' :autorid parameter, so the right-hand grid
    // shows the synonyms of the author current on the left.
    qSynonims.setMaster(&qAuthors, {{"autorid", "autorid"}});

    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    auto *add = new QPushButton(TImageList().icon(images::AddBook), "Add", this);
    add->setObjectName("TeSpeedButton1");
    auto *remove = new QPushButton(TImageList().icon(images::Delete), "Remove", this);
    remove->setObjectName("TeSpeedButton2");
    toolbar->addWidget(add);
    toolbar->addWidget(remove);
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto *grids = new QHBoxLayout;
    AuthorsGrid = addGrid(this, grids, "DBGridEh1", "Authors", qAuthors);
    SynonymsGrid = addGrid(this, grids, "DBGridEh2", "Synonyms", qSynonims);
    layout->addLayout(grids);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *close = new QPushButton(TImageList().icon(images::Ok), "Close", this);
    close->setObjectName("btnClose");
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(add, &QPushButton::clicked, this, &TfrmSynonims::TeSpeedButton1Click);
    connect(remove, &QPushButton::clicked, this, &TfrmSynonims::TeSpeedButton2Click);
    connect(close, &QPushButton::clicked, this, &TfrmSynonims::reject);
}

TfrmSynonims::~TfrmSynonims()
{
    if (frmSynonims == this)
        frmSynonims = nullptr;
}

void TfrmSynonims::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        qAuthors.close();
        qAuthors.open();
        // With AutorID 0 the first author by last name stays current. Nothing here writes the
        // grid's current author back into AutorID.
        if (AutorID > 0)
            qAuthors.locate("autorid", AutorID);
        // The synonyms are read once the author is current, so they belong to that author.
        ReopenSynonyms();
    } catch (const fb::Error &error) {
        ui::prompter().error(error.message(), this);
    }
    AuthorsGrid->setFocus();
}

void TfrmSynonims::ReopenSynonyms(int current)
{
    // Closing and opening again picks up rows written through Library, which this query does not
    // see while it stays open.
    qSynonims.close();
    qSynonims.open();
    if (current > 0)
        qSynonims.locate("id", current);
}

void TfrmSynonims::TeSpeedButton1Click()
{
    // A synonym needs an author to attach to.
    if (!qAuthors.isOpen() || qAuthors.isEmpty())
        return;
    // frmNewSynonim must already exist. The names are cleared so the previous entry does not show
    // again.
    frmNewSynonim->LastName.clear();
    frmNewSynonim->FirstName.clear();
    // Any result other than 10 means the user gave up, and nothing is stored.
    if (frmNewSynonim->exec() != 10)
        return;
    try {
        // AddSynonym returns the new synonym's id; passing it on makes the new row current after
        // the re-read.
        const int id = AddSynonym(Library, qAuthors.field("autorid").toInt(), frmNewSynonim->LastName,
                                  frmNewSynonim->FirstName);
        ReopenSynonyms(id);
    } catch (const fb::Error &error) {
        ui::prompter().error(error.message(), this);
    }
}

void TfrmSynonims::TeSpeedButton2Click()
{
    if (!qSynonims.isOpen() || qSynonims.isEmpty())
        return;
    try {
        // Deleting the last row moves to the new last one: for example, recNo 3 with 2 rows left
        // gives qMin(3, 2) = 2.
        const int recNo = qSynonims.recNo();
        DeleteSynonym(Library, qSynonims.field("id").toInt());
        ReopenSynonyms();
        qSynonims.setRecNo(qMin(recNo, qSynonims.recordCount()));
    } catch (const fb::Error &error) {
        ui::prompter().error(error.message(), this);
    }
}

void TfrmSynonims::done(int result)
{
    // Both lists are read anew at the next showing; no transaction stays open meanwhile.
    qSynonims.close();
    // The detail is closed before its master, so it is not left following a closed query.
    qAuthors.close();
    // The synonyms' transaction is committed first, then the authors'. Only active ones are
    // committed.
    for (fb::Transaction *transaction : {&pFIBTransaction2, &pFIBTransaction1})
        if (transaction->isActive())
            transaction->commit();
    QDialog::done(result);
}
