// MARKASREAD and MARKTOREAD: read marks and favourites share one HISTORY row per user and book;
// the reading plan keeps its own READED tick.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class ReadMarksProceduresTest : public testing::Test
{
protected:
    NewLibrary library;
    fb::Database &db() { return library.db(); }

    // DATEREAD is always 2024-03-05; READED is a QVariant so that a null can be passed.
    void markAsRead(int userId, const QVariant &readed, int bookId)
    {
        runSql(
            db(),
            QStringLiteral("EXECUTE PROCEDURE MARKASREAD (:USERID, :DATEREAD, :READED, :BOOKID)"),
            {{QStringLiteral("USERID"), userId},
             {QStringLiteral("DATEREAD"), QDate(2024, 3, 5)},
             {QStringLiteral("READED"), readed},
             {QStringLiteral("BOOKID"), bookId}});
    }

    void markToRead(int userId, int bookId)
    {
        runSql(db(), QStringLiteral("EXECUTE PROCEDURE MARKTOREAD (:USERID, :BOOKID)"),
               {{QStringLiteral("USERID"), userId}, {QStringLiteral("BOOKID"), bookId}});
    }

    Lines history()
    {
        // A null column shows as <null>, as in the expected rows.
        return lines(db(), QStringLiteral("SELECT USERID, BOOKID, READED, DATEREAD, FAVORITS "
                                          "FROM HISTORY ORDER BY USERID, BOOKID"));
    }

    Lines plan()
    {
        return lines(db(), QStringLiteral("SELECT USERID, BOOKID, READED FROM TOREAD ORDER BY ID"));
    }
};

TEST_F(ReadMarksProceduresTest, ReadMarkIsAddedOnceAndTicksThePlan)
{
    markToRead(1, 10);
    // Marking the book read also ticks the plan row: READED goes from 0 to 1.
    markAsRead(1, 1, 10);
    EXPECT_EQ(history(), (Lines{"1|10|1|2024-03-05|<null>"}));
    EXPECT_EQ(plan(), (Lines{"1|10|1"}));

    // A book already marked stays as it is: READED 2 changes neither the value nor the date.
    markAsRead(1, 2, 10);
    EXPECT_EQ(history(), (Lines{"1|10|1|2024-03-05|<null>"}));
}

TEST_F(ReadMarksProceduresTest, ReadMarkLeavesAFavouriteRowAsItIs)
{
    runSql(db(),
           QStringLiteral("INSERT INTO HISTORY (USERID, BOOKID, FAVORITS) VALUES (1, 10, 1)"));
    // READED and DATEREAD stay null on the favourite row, since the row is kept as it was.
    markAsRead(1, 1, 10);
    EXPECT_EQ(history(), (Lines{"1|10|<null>|<null>|1"}));
}

TEST_F(ReadMarksProceduresTest, UnreadRemovesTheRowWithItsFavouriteAndUnticksThePlan)
{
    // 0, -1 and null each count as unread.
    for (const QVariant &unread : {QVariant(0), QVariant(-1), QVariant()}) {
        runSql(db(), QStringLiteral("DELETE FROM TOREAD"));
        runSql(db(), QStringLiteral("INSERT INTO HISTORY (USERID, BOOKID, READED, FAVORITS) "
                                    "VALUES (1, 10, 1, 1)"));
        // Another user's marks on the book stay.
        runSql(db(),
               QStringLiteral("INSERT INTO HISTORY (USERID, BOOKID, READED) VALUES (2, 10, 1)"));
        runSql(db(),
               QStringLiteral("INSERT INTO TOREAD (USERID, BOOKID, READED) VALUES (1, 10, 1)"));
        runSql(db(),
               QStringLiteral("INSERT INTO TOREAD (USERID, BOOKID, READED) VALUES (2, 10, 1)"));

        // User 1's HISTORY row goes even though FAVORITS was 1; user 1's plan row is unticked to
        // 0, not deleted; user 2's rows stay.
        markAsRead(1, unread, 10);

        EXPECT_EQ(history(), (Lines{"2|10|1|<null>|<null>"})) << unread.toString().toStdString();
        EXPECT_EQ(plan(), (Lines{"1|10|0", "2|10|1"})) << unread.toString().toStdString();
        // HISTORY is emptied so the next value starts from the same rows.
        runSql(db(), QStringLiteral("DELETE FROM HISTORY"));
    }
}

TEST_F(ReadMarksProceduresTest, PlanGetsOneUnreadRowAndANewOneAfterReading)
{
    markToRead(1, 10);
    // Planning a book twice keeps a single unread row.
    markToRead(1, 10);
    EXPECT_EQ(plan(), (Lines{"1|10|0"}));

    markAsRead(1, 1, 10);
    // The plan row is now ticked, so planning the book again adds a new unread row rather than
    // reusing it.
    markToRead(1, 10);
    EXPECT_EQ(plan(), (Lines{"1|10|1", "1|10|0"}));

    // Another user plans the same book on his own.
    markToRead(2, 10);
    EXPECT_EQ(plan(), (Lines{"1|10|1", "1|10|0", "2|10|0"}));
}

} // namespace
