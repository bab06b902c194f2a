// The main window's reader tools: the notes and citations windows and the grading dialog.
#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Prompter.h"
#include "reader/UNewNote.h"
#include "reader/UNotes.h"
#include "reader/UViewOwnNotes.h"
#include "reader/UfrmVote.h"

#include <QAction>

#include <exception>
#include <optional>

namespace {

// The active page's current book, as the commands read it.
struct CurrentBook
{
    int BookID = 0;
    QString autorlist;
    QString bookname;
};

std::optional<CurrentBook> currentBook()
{
    data::DataSet *books = UserInterface ? UserInterface->CurrentBooks() : nullptr;
    if (!books)
        return std::nullopt;
    try {
        return CurrentBook{books->field("bookid").toInt(), books->field("autorlist").toString(),
                           books->field("bookname").toString()};
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), FrmMain);
        return std::nullopt;
    }
}

// "Notes-[Author"Title"]": the window's caption names the book.
QString bookCaption(const char *kind, const CurrentBook &book)
{
    return App->Translate(kind) + "-[" + book.autorlist.trimmed() + '"' + book.bookname.trimmed() + '"' + ']';
}

} // namespace

void TFrmMain::CreateReaderDialogs()
{
    // Adding and listing one's own entries need a user; a guest is offered the login.
    const auto offerLogin = [this] { return PassRightsGate(Right::LoggedIn, AfterLogin::GoOn, 0, this); };
    new TfrmNotes(offerLogin, this);
    new TfrmVote(this);
    new TfrmCitates(offerLogin, this);
    new TfrmNewCitate(this);
    new TfrmViewOwnCitate(this);
    new TfrmNewNote(this);
    new TfrmViewOwnNotes(this);
}

void TFrmMain::ConnectReaderCommands()
{
    ConnectCommand("Viewnotes1", [this] { Viewnotes1_oldClick(); });
    ConnectCommand("TeSpeedButton14", [this] { TeSpeedButton14Click(); });
    ConnectCommand("CustomItem12", [this] { CustomItem12Click(); });
    for (TBookPanel *panel : BookPanels) {
        connect(panel, &TBookPanel::NotesClicked, Command("Viewnotes1"), &QAction::trigger);
        connect(panel, &TBookPanel::AverageClicked, Command("CustomItem12"), &QAction::trigger);
        panel->SetLinksEnabled(true);
    }
}

void TFrmMain::Viewnotes1_oldClick()
{
    const std::optional<CurrentBook> book = currentBook();
    if (!book)
        return;
    frmNotes->ShowBook(book->BookID, bookCaption("Notes", *book));
    // The notes count beside the cover follows what was added.
    UserInterface->ShowChanges();
}

void TFrmMain::TeSpeedButton14Click()
{
    if (const std::optional<CurrentBook> book = currentBook())
        frmCitates->ShowBook(book->BookID, bookCaption("Citations", *book));
}

void TFrmMain::CustomItem12Click()
{
    const std::optional<CurrentBook> book = currentBook();
    if (!book)
        return;
    frmVote->InfoStream = TBaseWork::VoteInfo(book->autorlist, book->bookname);
    frmVote->BookID = book->BookID;
    frmVote->exec();
    UserInterface->ShowChanges();
}
