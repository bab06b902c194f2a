// The upper-cased search text kept beside every book, and a library made before it had one.
#include "OpenLibraryFixture.h"
#include "support/SqlTestHelpers.h"

#include "database/BookSearchTable.h"

#include <gtest/gtest.h>

namespace {

class BookSearchTableTest : public OpenLibraryFixture
{
protected:
    Lines searchRows()
    {
        // The joining byte shown as "/".
        return lines(db(), "SELECT BOOKID, AUTORLIST, SEQUENCE, SEQNUMBER, REPLACE(SEARCHTEXT, ASCII_CHAR(1), '/') "
                           "FROM BOOK_SEARCH ORDER BY BOOKID");
    }

    Lines searchTriggers()
    {
        return lines(db(), "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'BOOK' "
                           "ORDER BY 1");
    }

    void addBook(int id, const QString &title, const QString &authors, const QVariant &series = {},
                 const QVariant &keywords = {}, const QVariant &number = {})
    {
        runSql(db(),
               "INSERT INTO BOOK (BOOKID, BOOKNAME, AUTORLIST, SEQUENCE, KEYWORDS, SEQNUMBER) "
               "VALUES (:ID, :T, :A, :S, :K, :N)",
               {{"ID", id}, {"T", title}, {"A", authors}, {"S", series}, {"K", keywords}, {"N", number}});
    }

    // What remains of the search table after a run of its script stopped at the given step:
    // 0 leaves nothing (a library made before the table existed), 1 the table, 2 the table and
    // its text function, 3 these and the trigger that follows inserts and updates.
    void leaveSearchTableAt(int step)
    {
        runSql(db(), "DROP TRIGGER BOOK_SEARCH_AD");
        if (step < 3)
            runSql(db(), "DROP TRIGGER BOOK_SEARCH_AIU");
        if (step < 2)
            runSql(db(), "DROP FUNCTION BOOK_SEARCH_TEXT");
        if (step < 1)
            runSql(db(), "DROP TABLE BOOK_SEARCH");
    }
};

const Lines BothTriggers = {"BOOK_SEARCH_AD", "BOOK_SEARCH_AIU"};

TEST_F(BookSearchTableTest, TheSearchTextFollowsEveryInsertUpdateAndDeleteOfABook)
{
    addBook(1, QString::fromUtf8("Ёжик в тумане"), QString::fromUtf8("Юрий Норштейн"), QString::fromUtf8("Сказки"),
            QString::fromUtf8("ёж, туман"), "2");
    addBook(2, "Tom's Lone Star", "Ann Lee");
    EXPECT_EQ(searchRows(), (Lines{"1|Юрий Норштейн|Сказки|2|СКАЗКИ/ЮРИЙ НОРШТЕЙН/ЁЖИК В ТУМАНЕ/ЁЖ, ТУМАН",
                                   "2|Ann Lee|<null>|<null>|/ANN LEE/TOM'S LONE STAR/"}));

    runSql(db(), "UPDATE BOOK SET BOOKNAME = :T, KEYWORDS = NULL, SEQNUMBER = '3' WHERE BOOKID = 1",
           {{"T", QString::fromUtf8("Ёжик и медвежонок")}});
    runSql(db(), "UPDATE BOOK SET SEQUENCE = 'Texas', ANNOTATION = 'new' WHERE BOOKID = 2");
    runSql(db(), "UPDATE BOOK SET BOOKID = 3 WHERE BOOKID = 2");
    EXPECT_EQ(searchRows(), (Lines{"1|Юрий Норштейн|Сказки|3|СКАЗКИ/ЮРИЙ НОРШТЕЙН/ЁЖИК И МЕДВЕЖОНОК/",
                                   "3|Ann Lee|Texas|<null>|TEXAS/ANN LEE/TOM'S LONE STAR/"}));

    // The longest values of the four columns fit the text.
    runSql(db(), "UPDATE BOOK SET SEQUENCE = :S, AUTORLIST = :A, BOOKNAME = :T, KEYWORDS = :K WHERE BOOKID = 3",
           {{"S", QString(125, u'я')}, {"A", QString(254, u'a')}, {"T", QString(100, u'b')}, {"K", QString(254, u'c')}});
    EXPECT_EQ(scalar(db(), "SELECT CHAR_LENGTH(SEARCHTEXT) FROM BOOK_SEARCH WHERE BOOKID = 3").toInt(), 736);

    runSql(db(), "EXECUTE PROCEDURE DELBOOK(3)");
    runSql(db(), "DELETE FROM BOOK WHERE BOOKID = 1");
    EXPECT_TRUE(searchRows().empty());
}

TEST_F(BookSearchTableTest, ALibraryMadeBeforeTheTableGetsItOnItsFirstOpenAndSearchFindsItsBooks)
{
    leaveSearchTableAt(0);
    addBook(1, QString::fromUtf8("Белые ночи"), QString::fromUtf8("Фёдор Достоевский"));
    addBook(2, "Night Train", "Ivan Petrov", "Rails");

    openLibrary();
    EXPECT_EQ(searchTriggers(), BothTriggers);
    EXPECT_EQ(searchRows(), (Lines{"1|Фёдор Достоевский|<null>|<null>|/ФЁДОР ДОСТОЕВСКИЙ/БЕЛЫЕ НОЧИ/",
                                   "2|Ivan Petrov|Rails|<null>|RAILS/IVAN PETROV/NIGHT TRAIN/"}));
    EXPECT_EQ(BaseWork->Search(QString::fromUtf8("фёдор")), TBaseWork::ListOutcome::Found);
    EXPECT_EQ(dm().qSearch.field("bookname").toString(), QString::fromUtf8("Белые ночи"));

    // A completed table is left alone by the next open.
    runSql(db(), "UPDATE BOOK_SEARCH SET SEARCHTEXT = 'KEPT' WHERE BOOKID = 2");
    BaseWork->Open();
    EXPECT_EQ(scalar(db(), "SELECT SEARCHTEXT FROM BOOK_SEARCH WHERE BOOKID = 2").toString(), "KEPT");
}

TEST_F(BookSearchTableTest, WhatAnInterruptedRunLeftIsMadeAgainWithEveryBook)
{
    addBook(1, "Night Train", "Ivan Petrov");
    addBook(2, "Day Train", "Ivan Petrov");
    for (int step : {1, 2, 3}) {
        SCOPED_TRACE(step);
        database::EnsureBookSearchTable(db());
        leaveSearchTableAt(step);
        // Rows the interrupted run may have left, stale or half-written.
        runSql(db(), "DELETE FROM BOOK_SEARCH WHERE BOOKID = 2");
        runSql(db(), "UPDATE BOOK_SEARCH SET SEARCHTEXT = 'STALE'");
        runSql(db(), "INSERT INTO BOOK_SEARCH (BOOKID, SEARCHTEXT) VALUES (7, 'GONE')");

        database::EnsureBookSearchTable(db());
        EXPECT_EQ(searchTriggers(), BothTriggers);
        EXPECT_EQ(searchRows(), (Lines{"1|Ivan Petrov|<null>|<null>|/IVAN PETROV/NIGHT TRAIN/",
                                       "2|Ivan Petrov|<null>|<null>|/IVAN PETROV/DAY TRAIN/"}));
    }
}

TEST_F(BookSearchTableTest, ATableTheEngineWillNotMakeIsReportedAndTheLibraryOpensAllTheSame)
{
    // A view of someone's own on the table of an interrupted run: the engine refuses to drop it.
    leaveSearchTableAt(1);
    runSql(db(), "CREATE VIEW MY_SEARCH AS SELECT BOOKID FROM BOOK_SEARCH");
    expectErrorDialog();

    openLibrary();
    EXPECT_EQ(shownErrors, QStringList{"The library could not be prepared for search; its owner can do it by opening it: \""
                                 + library.path() + "\""});
    EXPECT_TRUE(dm().DataBaseMain.isConnected());
    EXPECT_TRUE(dm().qAuthors.isOpen());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MY_SEARCH'").toInt(), 1);
}

} // namespace
