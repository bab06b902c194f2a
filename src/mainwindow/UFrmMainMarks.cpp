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

#include <QAction>
#include <QToolButton>

namespace {

// The book list of the active page when it has a current book.
data::DataSet *currentBooks()
{
    data::DataSet *books = UserInterface ? UserInterface->ActiveDataSet() : nullptr;
    return books && books->isOpen() && books->recNo() > 0 ? books : nullptr;
}

int markOf(const data::DataSet &books, const char *field)
{
    return books.field(QLatin1String(field)).toInt();
}

int bookOf(const data::DataSet &books)
{
    return books.field(QStringLiteral("bookid")).toInt();
}

} // namespace

void TFrmMain::ConnectMarkCommands()
{
    connect(Command("Markasreaded1"), &QAction::triggered, this, &TFrmMain::ToggleRead);
    connect(Command("miMarkToRead"), &QAction::triggered, this, &TFrmMain::TeSpeedButton15Click);
    connect(Command("Addtofavorits1"), &QAction::triggered, this, &TFrmMain::Addtofavorits1_oldClick);
    connect(Command("Removefromfavorits1"), &QAction::triggered, this, &TFrmMain::Removefromfavorits1_oldClick);
    for (const char *name : {"Markasreaded1", "miMarkToRead", "Addtofavorits1", "Removefromfavorits1"})
        Command(name)->setEnabled(true);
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
    if (!currentBooks() || !PassRightsGate(Right::LoggedIn, AfterLogin::RefreshBooks, 0, this))
        return;
    if (data::DataSet *books = currentBooks())
        RunDatabaseWork([this, books] { DoMarkAsRead(*books); });
}

void TFrmMain::Markasunread1_oldClick()
{
    if (!currentBooks() || !PassRightsGate(Right::LoggedIn, AfterLogin::RefreshBooks, 0, this))
        return;
    if (data::DataSet *books = currentBooks())
        RunDatabaseWork([this, books] { DoMarkAsUnread(*books); });
}

void TFrmMain::DoMarkAsRead(data::DataSet &books)
{
    // A book read already keeps the date it was first read.
    if (markOf(books, "readed") == 1)
        return;
    const int recNo = books.recNo();
    UserInterface->MarkAsRead(bookOf(books));
    books.close();
    BaseWork->ReopenBookQueries();
    TUserInterface::ReopenAtRecNo(books, recNo);
}

void TFrmMain::DoMarkAsUnread(data::DataSet &books)
{
    const int recNo = books.recNo();
    UserInterface->MarkAsUnread(bookOf(books));
    books.close();
    BaseWork->ReopenBookQueries();
    TUserInterface::ReopenAtRecNo(books, recNo);
}

void TFrmMain::TeSpeedButton15Click()
{
    if (!currentBooks() || !PassRightsGate(Right::LoggedIn, AfterLogin::RefreshBooks, 0, this))
        return;
    if (data::DataSet *books = currentBooks())
        UserInterface->MarkToRead(bookOf(*books));
}

void TFrmMain::Addtofavorits1_oldClick()
{
    if (!currentBooks() || !PassRightsGate(Right::LoggedIn, AfterLogin::GoOn, 0, this))
        return;
    if (data::DataSet *books = currentBooks())
        RunDatabaseWork([this, books] { DoAddToFavorites(*books); });
}

void TFrmMain::Removefromfavorits1_oldClick()
{
    if (!currentBooks() || !PassRightsGate(Right::LoggedIn, AfterLogin::GoOn, 0, this))
        return;
    if (data::DataSet *books = currentBooks())
        RunDatabaseWork([this, books] { DoRemoveFromFavorites(*books); });
}

void TFrmMain::DoAddToFavorites(data::DataSet &books)
{
    if (markOf(books, "favorits") == 1)
        return;
    const data::DataSet::Bookmark book = books.bookmark();
    UserInterface->AddToFavorites(bookOf(books));
    books.close();
    BaseWork->ReopenBookQueries();
    books.open();
    books.gotoBookmark(book);
}

void TFrmMain::DoRemoveFromFavorites(data::DataSet &books)
{
    const data::DataSet::Bookmark book = books.bookmark();
    // A failure is shown by the caller; the list has not been touched then.
    UserInterface->RemoveFromFavorites(bookOf(books));
    books.close();
    BaseWork->ReopenBookQueries();
    books.open();
    books.gotoBookmark(book);
}

void TFrmMain::BtnDeleteCoverPageClick()
{
    UserInterface->DeleteCover();
}

void TFrmMain::BtnKLoadCoverFomFileClick()
{
    UserInterface->LoadCoverFromFile();
}
