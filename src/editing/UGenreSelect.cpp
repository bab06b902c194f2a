/*
 * Builds the genre picker with a group grid and a genre grid side by side, each backed by a data
 * set on the library's main transaction. The genre set is a detail of the group set, keyed on
 * GRGENREID, so the genres shown follow the current group. Both sets are made and opened at the
 * first showing and stay open, and Select copies the current genre into the public fields before
 * closing with Chosen.
 */
#include "editing/UGenreSelect.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGenreSelect *frmGenreSelect = nullptr;

TfrmGenreSelect::TfrmGenreSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmGenreSelect");
    setWindowTitle("Genre");
    resize(640, 440);
    auto *layout = new QVBoxLayout(this);
    auto *grids = new QHBoxLayout;
    GroupGrid = new ui::DataGrid;
    GroupGrid->setObjectName("GroupGrid");
    GenreGrid = new ui::DataGrid;
    GenreGrid->setObjectName("GenreGrid");
    grids->addWidget(GroupGrid);
    grids->addWidget(GenreGrid);
    layout->addLayout(grids, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *select = new QPushButton("Select");
    select->setObjectName("btnSelect");
    auto *cancel = new QPushButton("Cancel");
    cancel->setObjectName("edtCancelSelect");
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &TfrmGenreSelect::btnSelectClick);
    // Cancel closes with Cancelled and leaves the public fields as the previous Select set them.
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
}

TfrmGenreSelect::~TfrmGenreSelect()
{
    if (frmGenreSelect == this)
        frmGenreSelect = nullptr;
}

void TfrmGenreSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmGenreSelect::FormShow()
{
    try {
        if (!qGrGenre) {
            // Made at the first showing: the library connection comes after the dialogs.
            TDMLibrary &dm = *DMLibrary;
            qGrGenre = std::make_unique<data::DataSet>(dm.DataBaseMain, dm.TransactionMain);
            qGrGenre->setSql({"SELECT GRGENREID,NAME,ENGNAME", "FROM GRGENRE"});
            qGenre = std::make_unique<data::DataSet>(dm.DataBaseMain, dm.TransactionMain);
            qGenre->setSql({"select * from genre where grGENREid=:GRGENREID"});
            qGenre->setMaster(qGrGenre.get(), {{"GRGENREID", "GRGENREID"}});
            GroupGrid->setDataSetModel(
                new data::DataSetModel(qGrGenre.get(), {{"NAME", App->Translate("Genres Group")}}, GroupGrid));
            GenreGrid->setDataSetModel(
                new data::DataSetModel(qGenre.get(), {{"RUSNAME", App->Translate("Genre")}}, GenreGrid));
        }
        // Opened only when closed, so a later showing keeps the current group and genre; only
        // database errors are caught and reported.
        if (!qGrGenre->isOpen()) {
            qGrGenre->open();
            qGenre->open();
        }
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), this);
    }
}

void TfrmGenreSelect::btnSelectClick()
{
    // Cleared first, so Select on a group without genres yields four empty strings while still
    // closing with Chosen.
    RusName.clear();
    EngName.clear();
    GenreID.clear();
    GenreName.clear();
    // The pending detail is flushed before reading, so the fields come from the genre list of the
    // group now current.
    if (qGenre && qGenre->hasPendingDetail())
        qGenre->flushPendingDetail();
    if (qGenre && qGenre->isOpen() && !qGenre->isEmpty()) {
        GenreID = qGenre->field("GENREID").toString().trimmed();
        EngName = qGenre->field("ENGNAME").toString();
        RusName = qGenre->field("RUSNAME").toString();
        // GenreName takes the trimmed id, not a display name.
        GenreName = GenreID;
    }
    done(Chosen);
}
