// Changing rows through update statements: OLD_ parameters, keys from a generator, the refresh
// statement, commit after each change, failures that leave nothing half done, and empty strings
// stored as NULL.
#include "DataFixture.h"

#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"

#include <QSignalSpy>

using data::DataSet;

namespace {

// Five items edited through insert, update, delete and refresh statements, with keys drawn from a
// generator and a commit after each change.
class DataSetEdit : public DataFixture
{
protected:
    void SetUp() override
    {
        fill(5);
        // SHOUT is computed by the database, so it is only read back through the select and
        // refresh statements and is never written.
        items.setSql({"select id, name, qty, label, note, shout from item", "order by id"});
        items.setKeyFields({"ID"});
        // Parameters prefixed old_ take the field's value as it was read, so a row is still found
        // after its key is changed.
        items.setUpdateSql({
            .insert = "insert into item (id, name, qty, label, note)"
                      " values (:id, :name, :qty, :label, :note)",
            .update = "update item set id = :id, name = :name, qty = :qty, label = :label,"
                      " note = :note where id = :old_id",
            .remove = "delete from item where id = :old_id",
            .refresh = "select id, name, qty, label, note, shout from item where id = :old_id",
        });
        // Each append draws an ID from GEN_ITEM_ID, which fill(5) left at 5.
        items.setGenerator("GEN_ITEM_ID", "ID");
        items.setAutoCommit(true);
    }

    DataSet items{temp.db(), transaction};
};

TEST_F(DataSetEdit, EditPostsThroughTheUpdateStatementAndReadsTheRowBack)
{
    items.open();
    items.setRecNo(2);
    // The spy expects three rowChanged signals for the two setField calls and the post together.
    QSignalSpy changed(&items, &DataSet::rowChanged);
    items.edit();
    EXPECT_EQ(items.state(), DataSet::State::Edit);
    items.setField("ID", 200); // the key itself changes: the row is found by OLD_ID
    items.setField("name", "renamed");
    EXPECT_EQ(items.field("NAME").toString(), "renamed"); // the edit shows at once
    items.post();
    EXPECT_EQ(items.state(), DataSet::State::Browse);
    EXPECT_EQ(changed.count(), 3);
    // The refresh statement reads the row back after the post, so the database's upper-cased name
    // shows up.
    EXPECT_EQ(items.field("SHOUT").toString(), "RENAMED"); // computed by the database
    EXPECT_EQ(items.recNo(), 2);

    // committed() reads through the second connection, so the name shows only once the post has
    // been committed.
    EXPECT_EQ(committed("select name from item where id = 200").toString(), "renamed");
    EXPECT_FALSE(committed("select name from item where id = 2").isValid());
    EXPECT_EQ(committed("select count(*) from item").toInt(), 5);
}

TEST_F(DataSetEdit, AppendDrawsTheKeyAtOnceAndPostInserts)
{
    items.open();
    QSignalSpy inserted(&items, &DataSet::rowInserted);
    items.append();
    EXPECT_EQ(items.state(), DataSet::State::Insert);
    // The generator stood at 5, so the new row gets 6 before anything is posted.
    EXPECT_EQ(items.field("ID").toInt(), 6); // drawn before anything is posted
    EXPECT_EQ(items.recordCount(), 6);
    EXPECT_EQ(items.recNo(), 6);
    EXPECT_EQ(inserted.count(), 1);
    items.setField("NAME", "new one");
    items.setField("NOTE", QString("a note"));
    items.post();
    EXPECT_EQ(items.field("SHOUT").toString(), "NEW ONE");
    EXPECT_EQ(committed("select name from item where id = 6").toString(), "new one");
    EXPECT_EQ(committed("select note from item where id = 6").toString(), "a note");

    items.append();
    // A cancelled append does not give its drawn key back; the next append would get 8.
    EXPECT_EQ(items.field("ID").toInt(), 7);
    items.cancel(); // the drawn key is spent; the row goes
    EXPECT_EQ(items.recordCount(), 6);
    // After the cancel the last real row, 6, is current.
    EXPECT_EQ(items.recNo(), 6);
    EXPECT_EQ(committed("select count(*) from item").toInt(), 6);
}

TEST_F(DataSetEdit, RemoveDeletesTheRowAndTheNextOneBecomesCurrent)
{
    // With a batch of 2 only rows 1 and 2 are fetched, so removing row 2 has to fetch row 3 to
    // fill its place.
    items.setFetchBatch(2);
    items.open();
    items.setRecNo(2);
    QSignalSpy removed(&items, &DataSet::rowRemoved);
    items.remove();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(items.field("ID").toInt(), 3); // fetched to take the deleted row's place
    EXPECT_FALSE(committed("select id from item where id = 2").isValid());
    items.last();
    items.remove();
    // Removing the last row, 5, leaves 4 current and three rows in all.
    EXPECT_EQ(items.field("ID").toInt(), 4);
    EXPECT_EQ(items.recordCount(), 3);
}

TEST_F(DataSetEdit, AutoCommitKeepsTheOpenCursorAndOtherDatasetsOnTheTransaction)
{
    DataSet reader(temp.db(), transaction);
    reader.setSql({"select id from item", "order by id"});
    // One row a batch leaves the reader's cursor open across the commit.
    reader.setFetchBatch(1);
    reader.open();
    items.setFetchBatch(2);
    items.open();
    items.edit();
    items.setField("QTY", 42);
    items.post();
    // The commit after the post keeps the transaction active, so both cursors can go on fetching.
    EXPECT_TRUE(transaction.isActive());
    EXPECT_EQ(committed("select qty from item where id = 1").toInt(), 42);

    // Both cursors go on fetching after the commit.
    items.last();
    EXPECT_EQ(items.recordCount(), 5);
    reader.last();
    EXPECT_EQ(reader.field("ID").toInt(), 5);
}

TEST_F(DataSetEdit, WithoutAutoCommitChangesWaitForTheTransaction)
{
    items.setAutoCommit(false);
    items.open();
    items.edit();
    items.setField("QTY", 42);
    items.post();
    // Item 1's qty is 1 mod 7 = 1 until the transaction commits.
    EXPECT_EQ(committed("select qty from item where id = 1").toInt(), 1);
    transaction.commitRetaining();
    EXPECT_EQ(committed("select qty from item where id = 1").toInt(), 42);
}

TEST_F(DataSetEdit, AFailingPostChangesNothingAndKeepsTheEditForCorrection)
{
    items.open();
    items.setRecNo(3);
    items.edit();
    items.setField("QTY", -1); // the CHECK refuses it
    items.setField("LABEL", "tried");
    // The CHECK constraint refuses a negative qty and the post throws.
    EXPECT_THROW(items.post(), fb::Error);
    EXPECT_EQ(items.state(), DataSet::State::Edit);
    // The refused values stay in the row so they can be corrected.
    EXPECT_EQ(items.field("QTY").toInt(), -1);
    EXPECT_TRUE(transaction.isActive());
    EXPECT_FALSE(committed("select label from item where id = 3").isValid());

    items.cancel();
    EXPECT_EQ(items.field("QTY").toInt(), 3);
    // The cancel brings back the values read from the database: qty 3 and no label.
    EXPECT_FALSE(items.field("LABEL").isValid());

    // Corrected, the same edit goes through.
    items.edit();
    items.setField("QTY", 0);
    items.post();
    EXPECT_EQ(committed("select qty from item where id = 3").toInt(), 0);
}

TEST_F(DataSetEdit, AFailingInsertLeavesTheNewRowForCorrectionOrCancel)
{
    items.open();
    items.append();
    // The new row has no NAME, and the column is NOT NULL.
    EXPECT_THROW(items.post(), fb::Error); // NAME is NOT NULL
    EXPECT_EQ(items.state(), DataSet::State::Insert);
    EXPECT_EQ(items.recordCount(), 6);
    // The failed insert stays current and stays counted until it is cancelled.
    EXPECT_THROW(items.next(), fb::Error); // leaving the row posts it, and fails the same way
    items.cancel();
    EXPECT_EQ(items.recordCount(), 5);
    EXPECT_EQ(committed("select count(*) from item").toInt(), 5);
}

TEST_F(DataSetEdit, MovingOffAnEditedRowPostsIt)
{
    items.open();
    items.edit();
    items.setField("LABEL", "moved");
    EXPECT_TRUE(items.next());
    // Moving to the next row posted the edit and left browse mode.
    EXPECT_EQ(items.state(), DataSet::State::Browse);
    EXPECT_EQ(committed("select label from item where id = 1").toString(), "moved");
}

TEST_F(DataSetEdit, EmptyStringsAreStoredAsNullOnlyWhenAsked)
{
    struct Case
    {
        bool asNull;
        bool storedNull;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.asNull);
        items.setEmptyStringsAsNull(c.asNull);
        // Reopening starts each case in browse mode on row 1.
        items.reopen();
        items.edit();
        items.setField("LABEL", QString(""));
        // With the option on, an empty string reads as null as soon as it is set.
        EXPECT_EQ(items.isNull("LABEL"), c.storedNull);
        items.post();
        EXPECT_EQ(committed("select label is null from item where id = 1").toBool(), c.storedNull);
    }
}

TEST_F(DataSetEdit, UnchangedBlobsSurviveAnUpdateOfOtherFields)
{
    temp.db().executeImmediate("update item set note = 'kept text' where id = 1");
    // Replaces every statement with one that writes the note back from the row, so an unchanged
    // BLOB must be passed through as read.
    items.setUpdateSql({.update = "update item set qty = :qty, note = :note where id = :old_id"});
    items.open();
    items.edit();
    items.setField("QTY", 5);
    items.post();
    EXPECT_EQ(items.field("NOTE").toString(), "kept text");
    EXPECT_EQ(committed("select note from item where id = 1").toString(), "kept text");
}

TEST_F(DataSetEdit, ChangesStillReachTheDatabaseAfterItsConnectionWasOpenedAnew)
{
    // Every row in, so that the dataset holds no cursor of the old connection.
    items.setFetchAllOnOpen(true);
    items.open();
    items.edit();
    items.setField("LABEL", "before");
    items.post();
    items.append();
    items.setField("NAME", "first new");
    items.post();

    // Detaching and attaching again gives a new connection under the same database object.
    temp.db().detach();
    temp.db().attach(temp.params());
    // The statements the dataset ran before belong to the old connection.
    items.setRecNo(1);
    items.edit();
    items.setField("LABEL", "after");
    items.post();
    items.append();
    // The generator gave 6 to the first append, so this one gets 7.
    EXPECT_EQ(items.field("ID").toInt(), 7);
    items.setField("NAME", "second new");
    items.post();
    EXPECT_EQ(items.field("SHOUT").toString(), "SECOND NEW");
    // Removing the row just inserted, id 7, must also reach the database.
    items.remove();

    EXPECT_EQ(committed("select label from item where id = 1").toString(), "after");
    EXPECT_EQ(committed("select name from item where id = 6").toString(), "first new");
    // Row 6 from before the new connection stays, and row 7 is gone again.
    EXPECT_FALSE(committed("select id from item where id = 7").isValid());
}

TEST_F(DataSetEdit, MisuseIsRefusedWithAClearError)
{
    // append() on a closed dataset throws.
    EXPECT_THROW(items.append(), fb::Error); // closed
    items.open();
    EXPECT_THROW(items.setField("NAME", "x"), fb::Error); // not editing
    items.edit();
    EXPECT_THROW(items.setField("NOSUCH", 1), fb::Error);
    items.cancel();
    // A generator name carrying further SQL text is refused.
    EXPECT_THROW(items.setGenerator("GEN_ITEM_ID, 1) from rdb$database --", "ID"), fb::Error);
    items.setUpdateSql({});
    items.edit();
    // With no statements set, edit() is allowed but post() throws.
    EXPECT_THROW(items.post(), fb::Error); // no update statement
    items.cancel();
    EXPECT_THROW(items.remove(), fb::Error);
    // The refused remove() takes no row away: five remain.
    EXPECT_EQ(items.recordCount(), 5);

    items.setUpdateSql({.update = "update item set qty = :qty where id = :old_nosuch"});
    items.edit();
    // old_nosuch names no field, so the post throws.
    EXPECT_THROW(items.post(), fb::Error); // a parameter that names no field
}

} // namespace
