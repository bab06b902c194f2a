/*
 * Registers the book-editing feature: at start-up it creates the author, book-information and
 * genre dialogs and connects two menu items to EditBookInfo and DeleteBook. EditBookInfo checks
 * the edit right and, when WorkMode is not 0, that the book's file exists, before opening the
 * book-information dialog on the current book. DeleteBook checks the right and asks once, then
 * deletes each selected book through DeleteLibraryBook, checking the right again per book. Both
 * refresh the interface afterwards.
 */
#include "editing/EditingFeature.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "editing/BookDelete.h"
#include "editing/UAuthorSelect.h"
#include "editing/UBookInfo.h"
#include "editing/UGenreSelect.h"
#include "mainwindow/BookFiles.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UFrmMain.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompter.h"

#include <QFileInfo>

void InstallEditing()
{
    AddWindowFeature(QStringLiteral("editing"),
                     {.createDialogs =
                          [] {
                              frmAuthorSelect = new TfrmAuthorSelect;
                              frmBookInfo = new TfrmBookInfo;
                              frmGenreSelect = new TfrmGenreSelect;
                          },
                      .connectCommands =
                          [](TFrmMain &window) {
                              window.ConnectCommand("MenuItem61", [&window] { EditBookInfo(window); });
                              window.ConnectCommand("MenuItem9", [&window] { DeleteBook(window); });
                          }});
}

namespace {

// A null, closed or empty data set has no current book.
bool hasBook(const data::DataSet *books)
{
    return books && books->isOpen() && !books->isEmpty();
}

} // namespace

void EditBookInfo(TFrmMain &window)
{
    data::DataSet *books = UserInterface ? UserInterface->CurrentBooks() : nullptr;
    if (!books)
        return;
    if (!PassRightsGate(Right::OwnerOrCanEdit, AfterLogin::WarnWhenCancelled, 0, &window))
        return;
    // The dialog receives the id as trimmed text before exec.
    frmBookInfo->BookID = books->field(QStringLiteral("bookid")).toString().trimmed();
    if (App->WorkMode != 0) {
        // A stored name that leads outside the mount point gives an empty path and counts as
        // missing.
        const QString path = PathInside(App->MountPoint, books->field(QStringLiteral("filename")).toString().trimmed());
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            ui::prompter().error(App->Translate("The file of the book is not found"), &window);
            return;
        }
    }
    frmBookInfo->exec();
    // Refreshes even when the dialog was cancelled.
    UserInterface->ShowChanges();
}

void DeleteBook(TFrmMain &window)
{
    ui::DataGrid *grid = UserInterface ? UserInterface->ActiveGrid() : nullptr;
    data::DataSet *books = grid ? grid->dataSet() : nullptr;
    if (!hasBook(books))
        return;
    // Reads userid at the data set's current row, so after each gotoBookmark it gives that book's
    // user.
    const auto bookUser = [books] { return books->field(QStringLiteral("userid")).toInt(); };
    if (PassRightsGate(Right::OwnerOrBookUser, AfterLogin::GoOn, bookUser(), &window)
        && ui::prompter().confirm(App->Translate("Delete book from library?"), &window)) {
        // Without a multi-row selection, only the current row is deleted.
        QList<data::DataSet::Bookmark> chosen = grid->selectedBookmarks();
        if (chosen.isEmpty())
            chosen.append(books->bookmark());
        QStringList refused;
        for (const data::DataSet::Bookmark &mark : std::as_const(chosen)) {
            if (!books->gotoBookmark(mark))
                continue;
            // The rule holds for every book, not only the current one.
            if (!HasRight(Right::OwnerOrBookUser, bookUser())) {
                refused.append(books->field(QStringLiteral("bookname")).toString().trimmed());
                continue;
            }
            const BookDeleteResult result = DeleteLibraryBook(
                DMLibrary->spDelBook, books->field(QStringLiteral("bookid")).toInt(), App->WorkMode,
                App->MountPoint, books->field(QStringLiteral("filename")).toString());
            // Deletion stops at the first failure; books already deleted stay deleted, since each
            // call commits on its own.
            if (!result.Deleted) {
                ui::prompter().error(result.Error, &window);
                break;
            }
        }
        // Refused titles are reported together, one per line, after the loop.
        if (!refused.isEmpty())
            ui::prompter().warning(App->Translate("You have not access rights to this operation") + u'\n'
                                       + refused.join(u'\n'),
                                   &window);
    }
    // Also runs when the rights gate or the confirmation stops the deletion.
    UserInterface->ShowChanges();
}
