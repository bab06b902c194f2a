/*
 * Commands for authors in the main window's author list: editing details, deleting, editing
 * synonyms and linking one author to another as a synonym. InstallAuthorEditing registers the
 * "authors" feature, which creates the dialogs and binds each command name to one of these
 * functions. Each command reads the current AUTORID, and most return at once when it is 0. Synonym
 * commands first pass the owner rights gate. Commands that change data save the list's place first
 * and reopen the authors there afterwards.
 */
#include "editing/AuthorCommands.h"

#include "core/UApp.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "editing/BookDelete.h"
#include "editing/UAuthorDetails.h"
#include "editing/UNewSynonim.h"
#include "editing/UfrmAutors.h"
#include "editing/UfrmSynonims.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UFrmMain.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

namespace {

// The current author's AUTORID; 0 when the author list shows none.
int currentAuthor()
{
    data::DataSet &authors = DMLibrary->qAuthors;
    // A closed or empty list gives 0. No author has that id here, so callers use it as "nothing
    // selected".
    return authors.isOpen() && !authors.isEmpty() ? authors.field("autorid").toInt() : 0;
}

// The synonyms of authors are the owner's to change, from whichever command they are reached.
bool ownerMayChangeSynonyms(TFrmMain &window)
{
    return PassRightsGate(Right::Owner, AfterLogin::GoOn, 0, &window);
}

// Deletes the files of deleted books under the mount point; a file already gone is no error.
void deleteBookFiles(const QStringList &files)
{
    for (const QString &file : files)
        RemoveStoredBookFile(App->WorkMode, App->MountPoint, file);
}

// The author list read again on the author it was on (on his row number when he is gone), at its
// place in the grid: a changed name may move him in the list's order.
void reopenAuthorsAt(const data::DataSet::Place &place)
{
    // The grid's place is kept across the reopen, so the user stays on the same author even if the
    // list order changes.
    FrmMain->DBGridEh1->keepPlaceThrough(
        [&place] { TUserInterface::ReopenAtPlace(DMLibrary->qAuthors, place); });
}

} // namespace

void InstallAuthorEditing()
{
    AddWindowFeature(QStringLiteral("authors"),
                     {.createDialogs =
                          [] {
                              // The dialogs are parented to FrmMain, so they live as long as the
                              // main window.
                              new TfrmSynonims(DMLibrary->DataBaseMain, FrmMain);
                              new TfrmAutors(DMLibrary->DataBaseMain, FrmMain);
                              new TfrmNewSynonim(FrmMain);
                              new TfrmAuthorDetails(FrmMain);
                          },
                      .connectCommands =
                          [](TFrmMain &window) {
                              window.ConnectCommand("miEditAuthorInfo", [&window] { EditAuthorInfo(window); });
                              window.ConnectCommand("Deleteauthor1", [&window] { DeleteAuthor(window); });
                              window.ConnectCommand("CustomItem5", [&window] { EditSynonyms(window); });
                              window.ConnectCommand("CustomItem6", [&window] { AddAsSynonym(window); });
                              window.ConnectCommand("CustomItem3", [&window] { ShowAuthorSynonyms(window); });
                          }});
}

void EditAuthorInfo(TFrmMain &)
{
    const int autorId = currentAuthor();
    if (autorId == 0)
        return;
    // The place is taken before the dialog runs, because the list is reopened afterwards.
    const data::DataSet::Place place = DMLibrary->qAuthors.place();
    frmAuthorDetails->AutorID = autorId;
    frmAuthorDetails->exec();
    reopenAuthorsAt(place);
}

void DeleteAuthor(TFrmMain &window)
{
    const int autorId = currentAuthor();
    // The checks run in order and stop at the first failure: an author selected, then owner
    // rights, then the user's confirmation.
    if (autorId == 0 || !PassRightsGate(Right::Owner, AfterLogin::GoOn, 0, &window)
        || !ui::prompter().confirm(App->Translate("Delete the author?"), &window))
        return;
    // This second question only decides whether co-authored books go too. Answering no still
    // deletes the author.
    const bool deleteCoAuthored =
        ui::prompter().confirm(App->Translate("Delete the books written in the co-authorship?"), &window);
    const data::DataSet::Place place = DMLibrary->qAuthors.place();
    try {
        // Book files are removed only after the database delete returns. If it throws, no file is
        // touched, but the list is still reopened.
        deleteBookFiles(BaseWork->DeleteAuthor(autorId, deleteCoAuthored).BookFiles);
    } catch (const fb::Error &error) {
        ui::prompter().error(error.message(), &window);
    }
    reopenAuthorsAt(place);
}

void EditSynonyms(TFrmMain &window)
{
    const int autorId = currentAuthor();
    if (autorId == 0 || !ownerMayChangeSynonyms(window))
        return;
    const data::DataSet::Place place = DMLibrary->qAuthors.place();
    frmSynonims->AutorID = autorId;
    frmSynonims->exec();
    reopenAuthorsAt(place);
}

void ShowAuthorSynonyms(TFrmMain &window)
{
    if (ownerMayChangeSynonyms(window))
        frmSynonims->exec();
}

void AddAsSynonym(TFrmMain &window)
{
    const int sourceId = currentAuthor();
    if (sourceId == 0 || !ownerMayChangeSynonyms(window))
        return;
    const data::DataSet::Place place = DMLibrary->qAuthors.place();
    frmAutors->SourceAutorID = sourceId;
    // Any result other than 10, such as a cancel, returns without linking or reopening anything.
    if (frmAutors->exec() != 10)
        return;
    try {
        LinkAuthor(DMLibrary->DataBaseMain, sourceId, frmAutors->TargetAutorID);
    } catch (const fb::Error &error) {
        ui::prompter().error(App->Translate("Database connection failed") + '\n' + error.message(), &window);
    }
    // The book list is closed whether or not the link succeeded, and then the author list is
    // reopened at its saved place.
    DMLibrary->qBooks.close();
    reopenAuthorsAt(place);
}
