// Fetching on demand, moving the current row, searching, bookmarks, sorting by the last line,
// calculated fields and BLOBs of a dataset over a real database.
#include "DataFixture.h"

#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"

#include <QFileInfo>
#include <QSignalSpy>

using data::DataSet;

namespace {

// Ten thousand items read through a three-line statement, so the last line, "order by id", can be
// swapped with setLastLine.
class DataSetBrowse : public DataFixture
{
protected:
    void SetUp() override
    {
        fill(10000);
        items.setSql({"select id, name, qty, note", "from item", "order by id"});
    }

    // Declared after the fixture's members, so the database and the shared transaction already
    // exist when it is built.
    DataSet items{temp.db(), transaction};
};

TEST_F(DataSetBrowse, OpenFetchesOneBatchAndMovesFetchTheRest)
{
    QSignalSpy fetched(&items, &DataSet::rowsFetched);
    items.open();
    EXPECT_TRUE(transaction.isActive());
    // The default batch is 100 rows, so an open of 10000 rows holds only the first 100.
    EXPECT_EQ(items.recordCount(), 100);
    EXPECT_FALSE(items.isAllFetched());
    EXPECT_EQ(fetched.count(), 0); // the first batch comes with opened()

    EXPECT_TRUE(items.setRecNo(250));
    EXPECT_EQ(items.field("ID").toInt(), 250);
    EXPECT_EQ(items.recordCount(), 300);
    ASSERT_EQ(fetched.count(), 2);
    // Arguments are zero-based first and last indexes: row 250 is index 249, which takes the
    // batches 100..199 and 200..299, leaving 300 rows fetched.
    EXPECT_EQ(fetched[0], (QVariantList{100, 199}));
    EXPECT_EQ(fetched[1], (QVariantList{200, 299}));

    items.last();
    EXPECT_EQ(items.recordCount(), 10000);
    EXPECT_TRUE(items.isAllFetched());
    EXPECT_EQ(items.field("id").toInt(), 10000);
    // Here last() leaves eof() true while row 10000 is current.
    EXPECT_TRUE(items.eof());

    // Reopening drops the fetched rows and reads the first batch again.
    items.reopen();
    EXPECT_EQ(items.recordCount(), 100);
    items.fetchAll();
    EXPECT_EQ(items.recordCount(), 10000);

    DataSet all(temp.db(), transaction);
    all.setSql({"select id from item"});
    all.setFetchAllOnOpen(true);
    all.open();
    EXPECT_EQ(all.recordCount(), 10000);
}

TEST_F(DataSetBrowse, WalkingForwardVisitsEveryRowOnceAndTheEndsHold)
{
    // A batch of 7 makes the walk cross about 1429 batch boundaries.
    items.setFetchBatch(7);
    items.open();
    EXPECT_EQ(items.recNo(), 1);
    EXPECT_TRUE(items.bof());
    EXPECT_FALSE(items.eof());
    qint64 sum = 0;
    int visited = 0;
    for (items.first(); !items.eof(); items.next()) {
        sum += items.field("ID").toLongLong();
        ++visited;
    }
    EXPECT_EQ(visited, 10000);
    // 1 + 2 + … + 10000 = 50005000; any skipped or repeated row changes the sum.
    EXPECT_EQ(sum, 10000LL * 10001 / 2);
    EXPECT_EQ(items.recNo(), 10000);

    // A row number past the end is refused and the current row stays.
    EXPECT_FALSE(items.setRecNo(10001));
    EXPECT_EQ(items.recNo(), 10000);
    // moveBy returns the rows actually moved: from 10000 back to 2 is −9998.
    EXPECT_EQ(items.moveBy(-9998), -9998);
    EXPECT_EQ(items.recNo(), 2);
    EXPECT_TRUE(items.prior());
    // A second prior() from the first row fails and leaves bof() set.
    EXPECT_FALSE(items.prior());
    EXPECT_TRUE(items.bof());
    EXPECT_EQ(items.recNo(), 1);
    EXPECT_EQ(items.moveBy(5), 5);
    EXPECT_EQ(items.field("ID").toInt(), 6);

    items.reopen();
    // From row 1 only 9999 moves are possible, so 20000 is cut to 9999.
    EXPECT_EQ(items.moveBy(20000), 9999); // stops at the last row
    EXPECT_TRUE(items.eof());
}

TEST_F(DataSetBrowse, EmptyResultHasNoCurrentRow)
{
    items.setSql({"select id, name from item where id < :below"});
    items.setParam("below", 0);
    QSignalSpy moved(&items, &DataSet::currentRowChanged);
    items.open();
    // Opening emits currentRowChanged once, even with no rows.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(items.recNo(), 0);
    EXPECT_TRUE(items.eof() && items.bof());
    EXPECT_FALSE(items.next());
    EXPECT_THROW(items.field("ID"), fb::Error);
    // Field names come from the statement, upper-cased, even when no row exists.
    EXPECT_EQ(items.fieldNames(), (QStringList{"ID", "NAME"}));

    items.close();
    items.setParam("BELOW", 3); // names are case-insensitive
    items.open();
    // Ids below 3 are 1 and 2.
    EXPECT_EQ(items.recordCount(), 2);
}

TEST_F(DataSetBrowse, LocateSearchesFromTheFirstRowAndFetchesAsItGoes)
{
    items.setSql({"select id, name, label from item", "order by id"});
    temp.db().executeImmediate("update item set label = 'Zebra crossing' where id = 4321");
    struct Case
    {
        const char *field;
        QVariant value;
        DataSet::LocateOptions options;
        int expectedId; // 0: not found, the current row stays
    };
    const Case cases[] = {
        {"id", 777, {}, 777},
        {"ID", QString("778"), {}, 778}, // a key given as text
        {"name", QString("item 9000"), {}, 9000},
        {"name", QString("ITEM 9000"), {}, 0},
        {"name", QString("ITEM 9000"), DataSet::CaseInsensitive, 9000},
        {"label", QString("zebra"), DataSet::CaseInsensitive | DataSet::PartialKey, 4321},
        {"label", QString("zebra"), DataSet::PartialKey, 0},
        {"id", 10001, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.field, c.value.toString()).toStdString());
        items.reopen();
        // Each case starts from row 3, so a miss can be told by row 3 staying current.
        items.setRecNo(3);
        const bool found = items.locate(c.field, c.value, c.options);
        EXPECT_EQ(found, c.expectedId != 0);
        EXPECT_EQ(items.field("ID").toInt(), found ? c.expectedId : 3);
    }
    // An unknown field name throws instead of returning false.
    EXPECT_THROW(items.locate("nosuch", 1), fb::Error);
}

TEST_F(DataSetBrowse, BookmarkFindsItsRowAfterAReopenAndFailsWhenTheRowIsGone)
{
    items.open();
    // A bookmark is made of key field values, so it cannot be taken before setKeyFields.
    EXPECT_THROW(items.bookmark(), fb::Error); // no key fields yet
    items.setKeyFields({"ID"});
    items.setRecNo(1234);
    const DataSet::Bookmark mark = items.bookmark();
    // The bookmark holds the key as a 64-bit integer.
    EXPECT_EQ(mark, (QVariantList{qint64(1234)}));
    QList<DataSet::Bookmark> selected{mark};
    items.setRecNo(5);
    selected.append(items.bookmark());

    items.reopen();
    EXPECT_EQ(items.recordCount(), 100);
    // After a reopen only 100 rows are fetched; going to id 1234 fetches further until it is
    // found.
    ASSERT_TRUE(items.gotoBookmark(selected[0]));
    EXPECT_EQ(items.field("ID").toInt(), 1234);
    ASSERT_TRUE(items.gotoBookmark(selected[1]));
    EXPECT_EQ(items.recNo(), 5);

    temp.db().executeImmediate("delete from item where id = 1234");
    items.reopen();
    items.setRecNo(9);
    EXPECT_FALSE(items.gotoBookmark(mark));
    EXPECT_EQ(items.recNo(), 9);
    // A missing row is looked for through every row, so the whole result ends up fetched.
    EXPECT_TRUE(items.isAllFetched()); // it looked everywhere
    EXPECT_FALSE(items.gotoBookmark({}));
}

// A list read again after a change comes back to the same row by its key, wherever the new
// order puts it; only when that row is gone does it come back to the row number.
TEST_F(DataSetBrowse, APlaceFindsItsRowInANewOrderAndFallsBackToItsNumberWhenTheRowIsGone)
{
    items.setKeyFields({"ID"});
    items.open();
    items.setRecNo(3);
    // A place keeps both the row number and the key of the current row.
    const DataSet::Place third = items.place();
    EXPECT_EQ(third.recNo, 3);

    items.setLastLine("order by id desc");
    items.open();
    EXPECT_TRUE(items.returnTo(third));
    EXPECT_EQ(items.field("ID").toInt(), 3);
    // In descending order id 3 sits at row 10000 − 3 + 1 = 9998.
    EXPECT_EQ(items.recNo(), 9998);

    const struct
    {
        const char *remove;
        int recNo;
        int id;
    } gone[] = {
        {"delete from item where id = 3", 3, 4}, // the row that took its number
        {"delete from item where id > 2", 2, 2}, // fewer rows: the last one
        {"delete from item", 0, 0},              // none left
    };
    items.setLastLine("order by id");
    for (const auto &c : gone) {
        SCOPED_TRACE(c.remove);
        temp.db().executeImmediate(c.remove);
        items.reopen();
        EXPECT_FALSE(items.returnTo(third));
        EXPECT_EQ(items.recNo(), c.recNo);
        if (c.id != 0)
            EXPECT_EQ(items.field("ID").toInt(), c.id);
    }
}

TEST_F(DataSetBrowse, ReplacingTheLastLineReordersTheRows)
{
    items.open();
    EXPECT_EQ(items.field("ID").toInt(), 1);
    items.setLastLine("order by qty desc, id desc");
    // Changing the text closes the dataset, so it must be opened again.
    EXPECT_FALSE(items.isOpen()); // a new text closes the dataset
    EXPECT_EQ(items.lines().size(), 3);
    EXPECT_EQ(items.sql(), "select id, name, qty, note\nfrom item\norder by qty desc, id desc");
    items.open();
    // qty is id mod 7; 9996 is 7 × 1428 and has qty 0, so 9995 is the highest id with qty 6, and
    // the next is 9995 − 7 = 9988.
    EXPECT_EQ(items.field("ID").toInt(), 9995); // the highest id with qty 6
    items.next();
    EXPECT_EQ(items.field("ID").toInt(), 9988);

    items.setLastLine(""); // no ORDER BY at all still opens
    EXPECT_NO_THROW(items.open());
    EXPECT_EQ(items.recordCount(), 100);
}

TEST_F(DataSetBrowse, CalculatedFieldFollowsTheRowItIsAskedFor)
{
    temp.db().executeImmediate("update item set label = '/mnt/b/Tale.fb2' where id = 2");
    items.setSql({"select id, label from item", "order by id"});
    // The function gets the dataset and a row, so the value is worked out for whichever row is
    // asked for and is never stored.
    items.addCalculatedField("stem", [](const DataSet &dataSet, int row) {
        return QVariant(QFileInfo(dataSet.value(row, "LABEL").toString()).fileName());
    });
    items.open();
    // The calculated field keeps its own case in the list, but lookups ignore case, as "STEM"
    // shows.
    EXPECT_EQ(items.fieldNames(), (QStringList{"ID", "LABEL", "stem"}));
    // Row 1 has no label, and the file name of an empty path is empty.
    EXPECT_EQ(items.field("STEM").toString(), "");
    items.next();
    EXPECT_EQ(items.field("stem").toString(), "Tale.fb2");
    // value() takes a zero-based row, so 1 is the second row, id 2.
    EXPECT_EQ(items.value(1, items.fieldIndex("stem")).toString(), "Tale.fb2");
}

TEST_F(DataSetBrowse, BlobsAreReadWhenAskedForAndNullIsSeenWithoutReading)
{
    // A separate transaction, committed before the dataset opens, so the dataset's own transaction
    // sees the note.
    fb::Transaction writer(temp.db());
    writer.start();
    fb::Statement update(temp.db(), writer, "update item set note = :note where id = :id");
    update.setString("note", QString(200000, QChar(0x0416))); // "Ж", code page 1251
    update.setInt("id", 150);
    update.execute();
    writer.commit();

    items.open();
    // Row 1 has no note, and isNull can say so without reading a BLOB.
    EXPECT_TRUE(items.isNull("NOTE"));
    ASSERT_TRUE(items.setRecNo(150));
    EXPECT_FALSE(items.isNull("NOTE"));
    EXPECT_EQ(items.field("NOTE").toString(), QString(200000, QChar(0x0416)));
    transaction.commitRetaining();
    // The text can still be read after commitRetaining, which keeps the transaction's context.
    EXPECT_EQ(items.field("NOTE").toString().size(), 200000);
}

TEST_F(DataSetBrowse, AFailedOpenLeavesTheDatasetClosedAndReusable)
{
    items.setSql({"select id, nosuchcolumn from item"});
    // A statement the database rejects throws and leaves the dataset closed with no current row.
    EXPECT_THROW(items.open(), fb::Error);
    EXPECT_FALSE(items.isOpen());
    EXPECT_EQ(items.recNo(), 0);
    items.setSql({});
    // An empty statement throws as well.
    EXPECT_THROW(items.open(), fb::Error);
    items.setSql({"select id from item", "order by id"});
    items.open();
    EXPECT_EQ(items.field("ID").toInt(), 1);
}

TEST_F(DataSetBrowse, ADatasetOutlivingItsConnectionClosesQuietly)
{
    items.open();
    // The connection goes away while the dataset still holds an open cursor.
    temp.db().detach();
    EXPECT_THROW(items.fetchAll(), fb::Error);
    // Closing must not throw even though its connection is gone.
    EXPECT_NO_THROW(items.close());
    EXPECT_FALSE(items.isOpen());
}

} // namespace
