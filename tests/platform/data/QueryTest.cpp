// Statements that commit themselves: when the commit ends the transaction and when it retains it,
// failures rolled back, procedure output, and text replaced between runs.
#include "DataFixture.h"

#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/fb/Error.h"

using data::Query;

namespace {

class QueryRun : public DataFixture
{
protected:
    // Three items, ids 1 to 3.
    void SetUp() override { fill(3); }

    Query query{temp.db(), transaction};
};

TEST_F(QueryRun, CommitsEachRunAndEndsATransactionItStarted)
{
    // The text is given in parts; parameter names match regardless of case, as "ID" fills :id.
    query.setSql({"update item set", "label = :label", "where id = :id"});
    query.setParam("label", "first");
    query.setParam("ID", 1);
    // execute returns the rows affected, and the commit ends the transaction because the query
    // started it.
    EXPECT_EQ(query.execute(), 1);
    EXPECT_FALSE(transaction.isActive());
    EXPECT_EQ(committed("select label from item where id = 1").toString(), "first");
    // An update gives no output row.
    EXPECT_FALSE(query.hasRow());
}

TEST_F(QueryRun, RetainsATransactionThatDatasetsAreReading)
{
    data::DataSet reader(temp.db(), transaction);
    reader.setSql({"select id from item", "order by id"});
    // A batch of one leaves the reader's cursor open after open, so the commit has to retain the
    // transaction.
    reader.setFetchBatch(1);
    reader.open();
    query.setSql({"delete from item where id = :id"});
    query.setParam("id", 3);
    EXPECT_EQ(query.execute(), 1);
    EXPECT_TRUE(transaction.isActive());
    // committed reads outside this transaction, so id 3 is gone for other readers too.
    EXPECT_FALSE(committed("select id from item where id = 3").isValid());
    reader.last(); // the cursor outlived the commit
    // The reader sees ids 1 and 2 only.
    EXPECT_EQ(reader.recordCount(), 2);
}

TEST_F(QueryRun, AFailureIsRolledBackAndReported)
{
    // With autocommit off the update stays pending in the transaction.
    query.setAutoCommit(false);
    query.setSql({"update item set label = 'pending' where id = 2"});
    query.execute();
    query.setAutoCommit(true);
    query.setSql({"insert into item (id, name) values (:id, :name)"}); // the key exists
    query.setParam("id", 1);
    query.setParam("name", "dup");
    EXPECT_THROW(query.execute(), fb::Error);
    // What was pending in the transaction went with the failure, and nothing was committed.
    EXPECT_FALSE(committed("select label from item where id = 2").isValid());
    // Committing now shows that no part of the earlier update survived the rollback.
    transaction.commitRetaining();
    EXPECT_FALSE(committed("select label from item where id = 2").isValid());
}

TEST_F(QueryRun, GivesTheOutputRowOfAProcedureAndKeepsParamsAcrossNewText)
{
    temp.db().executeScript("set term ^;\n"
                            "create procedure twice (x integer) returns (y integer, z varchar(10))"
                            " as begin y = x * 2; z = 'ok'; end^\n"
                            "set term ;^\n");
    // The ?X form names a parameter, filled here through lowercase "x".
    query.setSql({"EXECUTE PROCEDURE TWICE (?X)"});
    query.setParam("x", 21);
    EXPECT_EQ(query.execute(), 1);
    // 21 times 2 gives Y = 42; output fields are found regardless of case, and an unknown name
    // throws.
    EXPECT_EQ(query.field("Y").toInt(), 42);
    EXPECT_EQ(query.field("z").toString(), "ok");
    EXPECT_THROW(query.field("nosuch"), fb::Error);

    // x keeps 21 across the new text, and all three ids are at most 21, so N is 3.
    query.setSql({"select count(*) as n from item where id <= :x"});
    EXPECT_EQ(query.execute(), 1);
    EXPECT_EQ(query.field("N").toInt(), 3);

    // Blank text fails only on execute and leaves no row from the earlier run.
    query.setSql({"  "});
    EXPECT_THROW(query.execute(), fb::Error);
    EXPECT_FALSE(query.hasRow());
}

} // namespace
