/*
 * Puts the reader's windows into the main window. InstallReader registers two hooks: createDialogs
 * makes each reader window once, with the main window as parent, and connectCommands binds the
 * named commands and the links of five book panels to the Show functions. Those functions reach
 * the windows through their global pointers and read the active page's current book through
 * UserInterface, so they rely on createDialogs having run. The commands that can change grades or
 * notes end with UserInterface->ShowChanges.
 */
#include "reader/ReaderFeature.h"

#include "core/UApp.h"
#include "database/ReadMarks.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UFrmMain.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"
#include "platform/ui/Prompter.h"
#include "reader/UFavorits.h"
#include "reader/UFrmImageView.h"
#include "reader/UHistory.h"
#include "reader/UNewNote.h"
#include "reader/UNotes.h"
#include "reader/UViewOwnNotes.h"
#include "reader/UfrmDestCE.h"
#include "reader/UfrmPalm.h"
#include "reader/UfrmVote.h"

#include <QAction>
#include <QToolButton>

#include <exception>
#include <optional>

namespace {

using OpenList = void (TReadMarks::*)(int userId);

// Opens the user's list, shows its window modally and closes the list again.
void showList(TFrmMain &window, AfterLogin afterLogin, OpenList open, TBookListWindow *list)
{
    // A guest is offered the login here, and afterLogin says what follows a login made this way.
    // If the gate is not passed, nothing is opened.
    if (!PassRightsGate(Right::LoggedIn, afterLogin, 0, &window))
        return;
    // A temporary TReadMarks opens the list for the current user through the member pointer. A
    // database error is shown over the main window, and the list window is not shown.
    try {
        (TReadMarks(*DMLibrary).*open)(App->CurrentUserId);
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), &window);
        return;
    }
    // exec blocks until the window closes, so the list stays open for as long as the grid shows
    // it.
    list->exec();
    list->Books().close();
}

// The active page's current book, as the commands read it.
struct CurrentBook
{
    int BookID = 0;
    QString autorlist;
    QString bookname;
};

std::optional<CurrentBook> currentBook(TFrmMain &window)
{
    data::DataSet *books = UserInterface ? UserInterface->CurrentBooks() : nullptr;
    if (!books)
        return std::nullopt;
    try {
        // A failure reading any of the three fields is shown and gives none, so the command does
        // nothing.
        return CurrentBook{books->field("bookid").toInt(), books->field("autorlist").toString(),
                           books->field("bookname").toString()};
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), &window);
        return std::nullopt;
    }
}

// "Notes-[Author"Title"]": the window's caption names the book.
QString bookCaption(const char *kind, const CurrentBook &book)
{
    // For example, kind "Notes", authors " Author A. " and title "Title " give the translated kind
    // followed by -[Author A."Title"].
    return App->Translate(kind) + "-[" + book.autorlist.trimmed() + '"' + book.bookname.trimmed() + '"' + ']';
}

void createDialogs()
{
    // Adding and listing one's own entries need a user; a guest is offered the login.
    const auto offerLogin = [] { return PassRightsGate(Right::LoggedIn, AfterLogin::GoOn, 0, FrmMain); };
    auto *notes = new TfrmNotes(offerLogin, FrmMain);
    // The notes count beside the cover follows while the window is still open.
    QObject::connect(notes, &TfrmBookTexts::EntriesChanged, notes, [] { UserInterface->ShowChanges(); });
    // The results of new are not kept. The windows are reached later through their global
    // pointers, as TfrmHistory's constructor sets frmHistory.
    new TfrmVote(FrmMain);
    new TfrmCitates(offerLogin, FrmMain);
    new TfrmNewCitate(FrmMain);
    new TfrmViewOwnCitate(FrmMain);
    new TfrmNewNote(FrmMain);
    new TfrmViewOwnNotes(FrmMain);
    new TfrmHistory(FrmMain);
    new TfrmFavorits(FrmMain);
    new TFrmImageView(FrmMain);
    new TfrmPalm(FrmMain);
    new TfrmDestCE(FrmMain);
}

void connectCommands(TFrmMain &window)
{
    window.ConnectCommand("Viewnotes1", [&window] { ShowBookNotes(window); });
    window.ConnectCommand("TeSpeedButton14", [&window] { ShowBookCitations(window); });
    window.ConnectCommand("CustomItem12", [&window] { VoteForBook(window); });
    window.ConnectCommand("History1", [&window] { ShowHistory(window); });
    // The Tools item has the list of the toolbar's "Favorits" button.
    window.ConnectCommand("Favorits1", [&window] { ShowFavorits(window); });
    // The toolbar's drop-down item follows "Send book(s) on Windows CE device...".
    window.ConnectCommand("MenuItem41", [] { SendBooksToDevice(); });
    window.ConnectCommand("CustomItem9", [] { SendBooksToPalm(); });
    // Each of the five book pages gets the same wiring. Its notes and average links trigger the
    // menu commands' own actions, so both paths run the same code.
    for (int page = 0; page < 5; ++page) {
        TBookPanel *panel = window.BookPanel(page);
        QObject::connect(panel, &TBookPanel::NotesClicked, window.Command("Viewnotes1"), &QAction::trigger);
        QObject::connect(panel, &TBookPanel::AverageClicked, window.Command("CustomItem12"), &QAction::trigger);
        panel->SetLinksEnabled(true);
        QObject::connect(panel->BtnViewCover, &QToolButton::clicked, &window, [] { ShowCoverWindow(); });
        panel->BtnViewCover->setEnabled(true);
    }
}

} // namespace

void InstallReader()
{
    // This only registers the hooks, and nothing is built until the main window calls them.
    AddWindowFeature(QStringLiteral("reader"), {.createDialogs = createDialogs, .connectCommands = connectCommands});
}

void ShowHistory(TFrmMain &window)
{
    // A login made from the History gate refreshes the book lists, while Favorits just goes on.
    showList(window, AfterLogin::RefreshBooks, &TReadMarks::OpenHistory, frmHistory);
}

void ShowFavorits(TFrmMain &window)
{
    showList(window, AfterLogin::GoOn, &TReadMarks::OpenFavorits, frmFavorits);
}

void ShowCoverWindow()
{
    if (!FrmImageView)
        return;
    // Bind makes the window follow the list from now on, and raise brings a window that is already
    // open to the front.
    if (data::DataSet *books = UserInterface ? UserInterface->ActiveDataSet() : nullptr)
        FrmImageView->Bind(books);
    FrmImageView->show();
    FrmImageView->raise();
}

void ShowBookNotes(TFrmMain &window)
{
    const std::optional<CurrentBook> book = currentBook(window);
    if (!book)
        return;
    // ShowBook blocks in exec, so ShowChanges runs once the notes window is closed, or at once if
    // its page failed to load.
    frmNotes->ShowBook(book->BookID, bookCaption("Notes", *book));
    // The lists follow a login made from the window.
    UserInterface->ShowChanges();
}

void ShowBookCitations(TFrmMain &window)
{
    if (const std::optional<CurrentBook> book = currentBook(window))
        frmCitates->ShowBook(book->BookID, bookCaption("Citations", *book));
}

void VoteForBook(TFrmMain &window)
{
    const std::optional<CurrentBook> book = currentBook(window);
    if (!book)
        return;
    // The grading dialog's fields are filled before exec: the info text comes from the authors and
    // title, and BookID is the book being graded.
    frmVote->InfoStream = TBaseWork::VoteInfo(book->autorlist, book->bookname);
    frmVote->BookID = book->BookID;
    frmVote->exec();
    UserInterface->ShowChanges();
}

void SendBooksToDevice()
{
    // Only a dialog result of 10 sends the books; 99 from Cancel or Esc does nothing.
    if (UserInterface && UserInterface->CurrentBooks() && frmDestCE->exec() == 10)
        UserInterface->SendBooksToCE();
}

void SendBooksToPalm()
{
    // Unlike the device command, no current book list is checked before the dialog is shown.
    if (UserInterface && frmPalm->exec() == 10)
        UserInterface->SaveBooksToPalm();
}
