// The main window's commands on the current user's marks (read, reading plan, favourites) and on
// the current book's cover. The work is TUserInterface's; here the rights gate runs and the list
// is shown again at its place.
#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "database/UBaseWork.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DataGrid.h"

#include <QToolButton>

namespace {

// The book list of the active page when it has a current book.
data::DataSet *currentBooks()
{
    return UserInterface ? UserInterface->CurrentBooks() : nullptr;
}

// The book list of the active page when it has a current book and somebody is logged in; a guest
// is offered the login first.
data::DataSet *loggedInBooks(AfterLogin afterLogin, QWidget *parent)
{
    if (!currentBooks() || !PassRightsGate(Right::LoggedIn, afterLogin, 0, parent))
        return nullptr;
    // A login may have reopened the list.
    return currentBooks();
}

int markOf(const data::DataSet &books, const char *field)
{
    return books.field(QLatin1String(field)).toInt();
}

int bookOf(const data::DataSet &books)
{
    return books.field(QStringLiteral("bookid")).toInt();
}

using MarkBook = void (TUserInterface::*)(int bookId);

// Writes a mark of the current book; the lists are read again for the user, this one kept on its
// book (on its row number when the mark took the book off the list) and at its place in the
// grid. A mark that throws leaves the list untouched.
void markKeepingBook(data::DataSet &books, MarkBook mark)
{
    const data::DataSet::Place book = books.place();
    (UserInterface->*mark)(bookOf(books));
    UserInterface->ActiveGrid()->keepPlaceThrough([&books, &book] {
        books.close();
        BaseWork->ReopenBookQueries();
        TUserInterface::ReopenAtPlace(books, book);
    });
}

} // namespace

void TFrmMain::ConnectMarkCommands()
{
    ConnectCommand("Markasreaded1", [this] { ToggleRead(); });
    ConnectCommand("miMarkToRead", [this] { TeSpeedButton15Click(); });
    ConnectCommand("Addtofavorits1", [this] { Addtofavorits1_oldClick(); });
    ConnectCommand("Removefromfavorits1", [this] { Removefromfavorits1_oldClick(); });
    for (TBookPanel *panel : BookPanels) {
        connect(panel->BtnLoadCover, &QToolButton::clicked, this, &TFrmMain::BtnKLoadCoverFomFileClick);
        connect(panel->BtnDeleteCover, &QToolButton::clicked, this, &TFrmMain::BtnDeleteCoverPageClick);
    }
}

void TFrmMain::ToggleRead()
{
    data::DataSet *books = currentBooks();
    if (!books)
        return;
    if (markOf(*books, "readed") != 0)
        Markasunread1_oldClick();
    else
        Markasreaded1_oldClick();
}

void TFrmMain::Markasreaded1_oldClick()
{
    if (data::DataSet *books = loggedInBooks(AfterLogin::RefreshBooks, this))
        RunDatabaseWork([books] {
            // A book read already keeps the date it was first read.
            if (markOf(*books, "readed") != 1)
                markKeepingBook(*books, &TUserInterface::MarkAsRead);
        });
}

void TFrmMain::Markasunread1_oldClick()
{
    if (data::DataSet *books = loggedInBooks(AfterLogin::RefreshBooks, this))
        RunDatabaseWork([books] { markKeepingBook(*books, &TUserInterface::MarkAsUnread); });
}

void TFrmMain::TeSpeedButton15Click()
{
    if (data::DataSet *books = loggedInBooks(AfterLogin::RefreshBooks, this))
        UserInterface->MarkToRead(bookOf(*books));
}

void TFrmMain::Addtofavorits1_oldClick()
{
    if (data::DataSet *books = loggedInBooks(AfterLogin::GoOn, this))
        RunDatabaseWork([books] {
            if (markOf(*books, "favorits") != 1)
                markKeepingBook(*books, &TUserInterface::AddToFavorites);
        });
}

void TFrmMain::Removefromfavorits1_oldClick()
{
    if (data::DataSet *books = loggedInBooks(AfterLogin::GoOn, this))
        RunDatabaseWork([books] { markKeepingBook(*books, &TUserInterface::RemoveFromFavorites); });
}

void TFrmMain::BtnDeleteCoverPageClick()
{
    UserInterface->DeleteCover();
}

void TFrmMain::BtnKLoadCoverFomFileClick()
{
    UserInterface->LoadCoverFromFile();
}
