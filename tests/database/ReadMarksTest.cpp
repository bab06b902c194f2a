// A user's marks written through the data module: one HISTORY row per user and book, the first
// reading date kept, a favourite always read, and the history and favourites lists per user.
#include "LibraryContent.h"
#include "OpenLibraryFixture.h"
#include "database/ReadMarks.h"
#include "support/SqlTestHelpers.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

const TestAuthor Asimov{"Азимов", "Айзек"};
const QDate FirstRead(2024, 3, 5);
const QDate Later(2025, 1, 20);

class ReadMarksTest : public OpenLibraryFixture
{
protected:
    ReadMarksTest()
    {
        robot = addBook(db(), {"Я, робот", {Asimov}, "Роботы", "001", {"sf"}});
        caves = addBook(db(), {"Стальные пещеры", {Asimov}, "Роботы", "002", {"sf"}});
        openLibrary();
    }

    // "user|book|readed|dateread|favorits", one line per HISTORY row.
    Lines history()
    {
        return lines(db(), "SELECT USERID, BOOKID, READED, DATEREAD, FAVORITS FROM HISTORY ORDER BY USERID, BOOKID");
    }

    std::string row(int user, int book, const QDate &date, const char *favourite)
    {
        return QStringLiteral("%1|%2|1|%3|%4").arg(user).arg(book).arg(date.toString(Qt::ISODate), favourite).toStdString();
    }

    static QStringList titles(data::DataSet &list)
    {
        QStringList values;
        for (list.first(); !list.eof(); list.next())
            values << list.field("BOOKNAME").toString().trimmed();
        return values;
    }

    TReadMarks marks() { return TReadMarks(dm()); }
    int robot = 0;
    int caves = 0;
};

TEST_F(ReadMarksTest, ReadingTwiceKeepsTheFirstDateAndAFavouriteIsAlwaysRead)
{
    marks().MarkAsRead(1, robot, FirstRead);
    marks().MarkAsRead(1, robot, Later);
    EXPECT_EQ(history(), (Lines{row(1, robot, FirstRead, "<null>")}));

    // A read book becomes a favourite on its own row, with its date.
    marks().AddToFavorites(1, robot, Later);
    // An unread one is read from the day it became a favourite.
    marks().AddToFavorites(1, caves, Later);
    EXPECT_EQ(history(), (Lines{row(1, robot, FirstRead, "1"), row(1, caves, Later, "1")}));

    // Removing the favourite keeps the book read.
    marks().RemoveFromFavorites(1, caves);
    EXPECT_EQ(history(), (Lines{row(1, robot, FirstRead, "1"), row(1, caves, Later, "0")}));

    // Unread takes the favourite mark with it.
    marks().MarkAsUnread(1, robot);
    EXPECT_EQ(history(), (Lines{row(1, caves, Later, "0")}));
}

TEST_F(ReadMarksTest, AFavouriteOfABookOnThePlanAddsNoSecondRow)
{
    // The plan's own tick says "unread" for a book read before it was planned: the favourite
    // must still find the read row rather than add one.
    marks().MarkAsRead(1, robot, FirstRead);
    marks().MarkToRead(1, robot);
    EXPECT_EQ(lines(db(), "SELECT USERID, BOOKID, READED FROM TOREAD"), (Lines{"1|" + std::to_string(robot) + "|0"}));
    marks().AddToFavorites(1, robot, Later);
    EXPECT_EQ(history(), (Lines{row(1, robot, FirstRead, "1")}));
}

TEST_F(ReadMarksTest, EachUserHasHisOwnMarksAndLists)
{
    marks().MarkAsRead(1, robot, FirstRead);
    marks().AddToFavorites(2, caves, Later);
    marks().MarkAsRead(2, robot, Later);
    marks().MarkAsUnread(2, robot);
    marks().RemoveFromFavorites(1, caves);
    EXPECT_EQ(history(), (Lines{row(1, robot, FirstRead, "<null>"), row(2, caves, Later, "1")}));

    marks().OpenHistory(1);
    EXPECT_EQ(titles(dm().qHistory), QStringList{"Я, робот"});
    EXPECT_EQ(dm().qHistory.field("DATEREAD").toDate(), FirstRead);
    marks().OpenFavorits(1);
    EXPECT_TRUE(titles(dm().qFavorits).isEmpty());
    marks().OpenHistory(2);
    EXPECT_EQ(titles(dm().qHistory), QStringList{"Стальные пещеры"});
    marks().OpenFavorits(2);
    EXPECT_EQ(titles(dm().qFavorits), QStringList{"Стальные пещеры"});
    // A guest has read nothing.
    marks().OpenHistory(0);
    EXPECT_TRUE(titles(dm().qHistory).isEmpty());
}

} // namespace
