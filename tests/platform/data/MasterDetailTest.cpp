// A detail dataset following its master's current row: parameters from the master, one reopen
// after a burst of moves, and the cases of an empty or closed master.
#include "DataFixture.h"

#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

using data::DataSet;

namespace {

// Ordered by last name the authors are Ames (1), Bell (2) and Cole (3). Ames has books 10 and 11,
// Bell has 20 and Cole has none.
class MasterDetail : public DataFixture
{
protected:
    void SetUp() override
    {
        temp.db().executeScript("create table author (autorid integer, lastname varchar(40));\n"
                                "create table book (bookid integer, autorid integer,"
                                " title varchar(40));\n"
                                "insert into author values (1, 'Ames');\n"
                                "insert into author values (2, 'Bell');\n"
                                "insert into author values (3, 'Cole');\n"
                                "insert into book values (10, 1, 'A one');\n"
                                "insert into book values (11, 1, 'A two');\n"
                                "insert into book values (20, 2, 'B one');\n");
        authors.setSql({"select autorid, lastname from author", "order by lastname"});
        books.setSql({"select bookid, title from book", "where autorid = :autorid",
                      "order by bookid"});
        // The master's AUTORID field supplies the detail's autorid parameter.
        books.setMaster(&authors, {{"AUTORID", "autorid"}});
    }

    QList<int> bookIds()
    {
        QList<int> ids;
        // Reads BOOKID from every fetched detail row, in the detail's bookid order.
        for (int row = 0; row < books.recordCount(); ++row)
            ids.append(books.value(row, "BOOKID").toInt());
        return ids;
    }

    // Lets the event loop run until the detail's reopen is no longer waiting.
    void settle()
    {
        // Five seconds bound the wait, so a reopen that never comes fails the test instead of
        // hanging it.
        QDeadlineTimer deadline(5000);
        while (books.hasPendingDetail() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The detail reads in a transaction of its own, apart from the master's.
    fb::Transaction detailTransaction{temp.db()};
    DataSet authors{temp.db(), transaction};
    DataSet books{temp.db(), detailTransaction};
};

TEST_F(MasterDetail, DetailFollowsTheMastersCurrentRow)
{
    authors.open();
    books.open();
    // On open the detail takes its parameter from the master's current row, Ames with id 1.
    EXPECT_EQ(books.param("AUTORID").toInt(), 1);
    EXPECT_EQ(bookIds(), (QList<int>{10, 11}));

    // A master move only schedules the reopen, so the old rows stay until events are processed.
    authors.next();
    EXPECT_TRUE(books.hasPendingDetail());
    EXPECT_EQ(bookIds(), (QList<int>{10, 11})); // not before the event loop runs
    settle();
    EXPECT_EQ(bookIds(), (QList<int>{20}));

    authors.next();
    // flushPendingDetail runs the waiting reopen at once; Cole has no books, so the detail is open
    // and empty.
    books.flushPendingDetail();
    EXPECT_FALSE(books.hasPendingDetail());
    EXPECT_TRUE(books.isOpen());
    EXPECT_TRUE(books.isEmpty());
}

TEST_F(MasterDetail, ABurstOfMasterMovesGivesOneReopenAtItsEnd)
{
    authors.open();
    books.open();
    // The six moves end on Bell, via first then next, and the single opened signal shows the moves
    // between caused no reopen.
    QSignalSpy reopened(&books, &DataSet::opened);
    authors.next();
    authors.next();
    authors.prior();
    authors.last();
    authors.first();
    authors.next();
    settle();
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_EQ(bookIds(), (QList<int>{20}));
}

TEST_F(MasterDetail, DetailOpensOnAnEmptyMasterAndStaysOpenWhenTheMasterCloses)
{
    // No author has a negative id, so the master opens with no current row.
    authors.setSql({"select autorid, lastname from author where autorid < 0"});
    books.setParam("autorid", 1); // the master's NULL wins over a value set by hand
    authors.open();
    books.open();
    EXPECT_TRUE(books.isOpen());
    // The parameter is NULL, read back as an invalid QVariant.
    EXPECT_FALSE(books.param("autorid").isValid());
    EXPECT_TRUE(books.isEmpty());

    authors.close();
    settle();
    EXPECT_TRUE(books.isOpen());

    // A closed master gives NULL as well.
    books.reopen();
    EXPECT_TRUE(books.isEmpty());
}

TEST_F(MasterDetail, DetailClosedByHandIsNotReopenedByTheMaster)
{
    authors.open();
    books.open();
    books.close();
    authors.next();
    settle();
    EXPECT_FALSE(books.isOpen());
    // Opening by hand reads the master as it stands now, Bell, not the row at close.
    books.open(); // takes the master's row of the moment
    EXPECT_EQ(bookIds(), (QList<int>{20}));
}

TEST_F(MasterDetail, AFailedFollowingReopenIsReportedAndLeavesTheDetailClosed)
{
    authors.open();
    books.open();
    QSignalSpy failed(&books, &DataSet::failed);
    // Remapping to a field the master lacks makes the next following reopen fail; the failure
    // arrives as one signal, not an exception.
    books.setMaster(&authors, {{"NOSUCHFIELD", "autorid"}});
    authors.next();
    settle();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(books.isOpen());
}

} // namespace
