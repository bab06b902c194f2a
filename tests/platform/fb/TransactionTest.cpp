// Commit, rollback and their retaining forms, seen from a second connection.
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Fixture with a second connection, other, attached to the same database, which sees only work
// that has been committed.
class FbTransaction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp.db().executeImmediate("create table t (id integer)");
        // other connects with the same parameters as temp's own connection, after the table
        // exists.
        other.attach(temp.params());
    }

    // Counts rows through the second connection, which sees only committed work.
    qint64 committedRows()
    {
        // A read-committed, read-only transaction counts what is committed at this moment. reader
        // and count are both released when the function returns.
        fb::Transaction reader(other, fb::Transaction::Isolation::ReadCommitted,
                               fb::Transaction::Access::ReadOnly);
        reader.start();
        fb::Statement count(other, reader, "select count(*) from t");
        count.open();
        count.fetch();
        return count.value(0).toLongLong();
    }

    void insert(fb::Transaction &transaction, int id)
    {
        // Each insert runs on temp's connection in the given transaction, never on other.
        fb::Statement statement(temp.db(), transaction, "insert into t values (:id)");
        statement.setInt("id", id);
        statement.execute();
    }

    TempDatabase temp;
    fb::Database other;
};

// commitRetaining publishes the work yet keeps the transaction active and its open cursor
// readable. A plain commit ends both.
TEST_F(FbTransaction, CommitRetainingPublishesAndKeepsTheTransactionAndItsCursor)
{
    fb::Transaction transaction(temp.db());
    transaction.start();
    insert(transaction, 1);
    insert(transaction, 2);
    EXPECT_EQ(committedRows(), 0);

    fb::Statement select(temp.db(), transaction, "select id from t order by id");
    select.open();
    ASSERT_TRUE(select.fetch());
    transaction.commitRetaining();
    EXPECT_TRUE(transaction.isActive());
    EXPECT_EQ(committedRows(), 2);
    // The second row, id 2, is still fetched after the retaining commit.
    ASSERT_TRUE(select.fetch()); // the result set survives the retaining commit
    EXPECT_EQ(select.value(0).toLongLong(), 2);

    insert(transaction, 3);
    transaction.commit();
    EXPECT_FALSE(transaction.isActive());
    EXPECT_EQ(committedRows(), 3);
    EXPECT_FALSE(select.isOpen()); // a real commit closes it
    EXPECT_THROW(select.fetch(), fb::Error);
    // Committing a transaction that has already ended throws.
    EXPECT_THROW(transaction.commit(), fb::Error);
}

TEST_F(FbTransaction, RollbackUndoesAndRollbackRetainingKeepsGoing)
{
    fb::Transaction transaction(temp.db());
    transaction.start();
    insert(transaction, 1);
    transaction.rollback();
    EXPECT_FALSE(transaction.isActive());
    EXPECT_EQ(temp.scalar("select count(*) from t").toLongLong(), 0);

    transaction.start();
    insert(transaction, 2);
    // rollbackRetaining undoes the insert of 2 but keeps the transaction active, so 3 is the only
    // committed row and the sum is 3.
    transaction.rollbackRetaining();
    EXPECT_TRUE(transaction.isActive());
    insert(transaction, 3);
    transaction.commit();
    EXPECT_EQ(temp.scalar("select sum(id) from t").toLongLong(), 3);

    {
        // Leaving the scope of a started transaction without a commit rolls it back, so row 4
        // never shows and the committed count stays 1.
        fb::Transaction forgotten(temp.db());
        forgotten.start();
        insert(forgotten, 4);
    } // rolled back when it goes out of scope
    EXPECT_EQ(committedRows(), 1);
}

// Detaching a connection rolls back its active transaction. The transaction object stays, but it
// cannot be started again on the detached connection.
TEST_F(FbTransaction, DetachRollsBackWhatIsStillActive)
{
    fb::Transaction transaction(other);
    transaction.start();
    fb::Statement statement(other, transaction, "insert into t values (1)");
    statement.execute();
    other.detach();
    EXPECT_FALSE(transaction.isActive());
    EXPECT_FALSE(other.isConnected());
    EXPECT_EQ(temp.scalar("select count(*) from t").toLongLong(), 0);
    EXPECT_THROW(transaction.start(), fb::Error);
}

} // namespace
