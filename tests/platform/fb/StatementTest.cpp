// Named parameters, binding by the parameter's type, reading every column type, re-execution.
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture that gives each test a fresh database with one table holding a column of every type the
// statement reads, and a transaction that is already started.
class FbStatement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp.db().executeImmediate(
            "create table t (id integer, name varchar(100), fixed char(8), small smallint, "
            "big bigint, amount numeric(15,2), x double precision, f float, d date, ts timestamp, "
            "tm time, bin blob sub_type 0, memo blob sub_type 1)");
        // The table is created before the transaction starts, so every test begins with an active
        // transaction that sees the table.
        transaction.start();
    }

    // Every prepared statement shares the fixture's one transaction, so nothing is committed
    // unless a test calls commit.
    std::unique_ptr<fb::Statement> prepare(const QString &sql)
    {
        return std::make_unique<fb::Statement>(temp.db(), transaction, sql);
    }

    TempDatabase temp;
    // Declared after temp, so it is built after the database it refers to and destroyed before it,
    // since members are destroyed in reverse order.
    fb::Transaction transaction{temp.db()};
};

// Each column is bound through the setter for its kind and read back with value(). The typeId
// check makes sure every integer width comes back as qint64 and numeric as double, not merely
// equal after a conversion.
TEST_F(FbStatement, BindsEveryTypeAndReadsItBackTyped)
{
    const QDate day(2009, 2, 28);
    const QDateTime moment(QDate(2010, 12, 31), QTime(23, 59, 58, 123));
    auto insert = prepare("insert into t (id, name, fixed, small, big, amount, x, f, d, ts, tm, "
                          "bin, memo) values (:id, :name, :fixed, :small, :big, :amount, :x, :f, "
                          ":d, :ts, :tm, :bin, :memo)");
    insert->setInt("id", 1);
    insert->setString("name", "Name");
    insert->setString("fixed", "ab");
    insert->setInt("small", -7);
    // Nine trillion is beyond 32 bits, so only the bigint column can hold it.
    insert->setInt("big", 9'000'000'000'000LL);
    insert->setDouble("amount", 12.34);
    insert->setDouble("x", 0.5);
    insert->setDouble("f", 1.25);
    insert->setDate("d", day);
    insert->setTimestamp("ts", moment);
    insert->setTime("tm", QTime(7, 8, 9));
    // The explicit length of 3 keeps the leading zero byte, where a plain C string would end.
    insert->setBlob("bin", QByteArray("\x00\x01\xff", 3));
    // The text blob is set through the generic setValue from a QString rather than through
    // setBlob.
    insert->setValue("memo", QString("memo text"));
    EXPECT_EQ(insert->execute(), 1);

    auto select = prepare("select id, name, fixed, small, big, amount, x, f, d, ts, tm, bin, memo "
                          "from t");
    select->open();
    ASSERT_TRUE(select->fetch());
    const struct
    {
        const char *column;
        QVariant expected;
    } cases[] = {
        {"ID", QVariant(qint64(1))},
        {"NAME", QVariant(QString("Name"))},
        {"FIXED", QVariant(QString("ab"))}, // CHAR comes without its padding
        {"SMALL", QVariant(qint64(-7))},
        {"BIG", QVariant(qint64(9'000'000'000'000LL))},
        {"AMOUNT", QVariant(12.34)},
        {"X", QVariant(0.5)},
        {"F", QVariant(1.25)},
        {"D", QVariant(day)},
        {"TS", QVariant(moment)},
        {"TM", QVariant(QTime(7, 8, 9))},
        {"BIN", QVariant(QByteArray("\x00\x01\xff", 3))},
        {"MEMO", QVariant(QString("memo text"))},
    };
    for (const auto &c : cases) {
        // Names are looked up in lower case while the engine reports them in capitals, so this
        // also checks that value(name) ignores case.
        const QVariant got = select->value(QString::fromLatin1(c.column).toLower());
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.column;
        EXPECT_EQ(got, c.expected) << c.column << ": " << got.toString().toStdString();
    }
    EXPECT_EQ(select->columnCount(), 13);
    EXPECT_EQ(select->columnName(1), "NAME");
    // The lookup ignores case, and an unknown name gives -1 instead of throwing.
    EXPECT_EQ(select->columnIndex("Memo"), 12);
    EXPECT_EQ(select->columnIndex("nothing"), -1);
    // bytes() returns the raw field, so the char(8) value keeps the six pad spaces that value()
    // strips.
    EXPECT_EQ(select->bytes("fixed"), QByteArray("ab      "));
    // Only one row was inserted, so the second fetch reports the end.
    EXPECT_FALSE(select->fetch());
}

// NULL is bound in three ways: setNull, an invalid QVariant and an invalid QDate. A parameter
// never set is NULL too, and x, which the insert leaves out, reads as NULL as well.
TEST_F(FbStatement, NullsBindAndReadAsInvalidVariants)
{
    auto insert = prepare("insert into t (id, name, d, memo, bin) values (:id, :name, :d, :memo, :bin)");
    insert->setInt("id", 1);
    insert->setNull("name");
    insert->setValue("d", QVariant());
    insert->setDate("memo", QDate()); // an invalid date is no date
    // BIN is never set: NULL as well.
    insert->execute();

    auto select = prepare("select name, d, memo, bin, x from t");
    select->open();
    ASSERT_TRUE(select->fetch());
    for (int i = 0; i < select->columnCount(); ++i) {
        EXPECT_TRUE(select->isNull(i)) << i;
        EXPECT_FALSE(select->value(i).isValid()) << i;
    }

    // The engine can type ":P IS NULL" only as NULL; the same name elsewhere has a real type.
    auto optional = prepare("select count(*) from t where :id is null or id = :id");
    // With id bound to an invalid QVariant the first condition holds and the single row counts.
    // With 1 the row matches by id. With 2 neither condition matches, so the count is 0.
    for (const QVariant &id : {QVariant(), QVariant(1), QVariant(2)}) {
        optional->setValue("id", id);
        optional->open();
        ASSERT_TRUE(optional->fetch());
        EXPECT_EQ(optional->value(0).toLongLong(), id == QVariant(2) ? 0 : 1) << id.toString().toStdString();
    }
}

// Both :name and ?name mark a named parameter. Names compare without case and are listed once
// each, in capitals, in order of first appearance. Text inside a block comment, a line comment or
// a string literal is not scanned.
TEST_F(FbStatement, NamedParametersInBothFormsAndUsedTwice)
{
    // small gets the same value as id because ?id is the same parameter as :ID. The literal '''?x
    // :y' is a quote followed by ?x :y, and it must stay text.
    auto insert = prepare("insert into t (id, small, name, fixed) values (:ID, ?id, ?Name, "
                          "/* :NOT_A_PARAM */ '''?x :y') -- :NOR_THIS");
    EXPECT_EQ(insert->paramNames(), QStringList({"ID", "NAME"}));
    EXPECT_TRUE(insert->hasParam("name"));
    insert->setInt("Id", 5);
    insert->setString("name", "five");
    insert->execute();

    // id and ID are one parameter, bound once and used in both conditions.
    auto select = prepare("select small, name, fixed from t where id = :id and small = :ID");
    select->setInt("id", 5);
    select->open();
    ASSERT_TRUE(select->fetch());
    EXPECT_EQ(select->value(0).toLongLong(), 5);
    EXPECT_EQ(select->value(1).toString(), "five");
    EXPECT_EQ(select->value(2).toString(), "'?x :y");

    // Setting an unknown name throws. So does preparing with a bare ?, which has no name to bind
    // by.
    EXPECT_THROW(insert->setInt("missing", 1), fb::Error);
    EXPECT_THROW(prepare("select * from t where id = ?"), fb::Error);
}

TEST_F(FbStatement, ReExecutesOnePreparedStatementWithNewValues)
{
    // name is bound once before the loop and stays bound across all 2000 executions, which change
    // only id and amount.
    auto insert = prepare("insert into t (id, name, amount) values (:id, :name, :amount)");
    insert->setString("name", "kept");
    for (int i = 1; i <= 2000; ++i) {
        insert->setInt("id", i);
        insert->setDouble("amount", i / 100.0);
        ASSERT_EQ(insert->execute(), 1);
    }
    // temp.scalar reads outside the fixture's uncommitted transaction, so none of the 2000 rows
    // show yet.
    EXPECT_EQ(temp.scalar("select count(*) from t").toLongLong(), 0); // not committed yet
    transaction.commit();
    EXPECT_EQ(temp.scalar("select count(*) from t where name = 'kept'").toLongLong(), 2000);
    // The sum of 1 to 2000 is 2000 * 2001 / 2 = 2001000. amount is i / 100, so its sum is 20010.
    EXPECT_EQ(temp.scalar("select sum(id) from t").toLongLong(), 2000 * 2001 / 2);
    EXPECT_DOUBLE_EQ(temp.scalar("select sum(amount) from t").toDouble(), 2000 * 2001 / 200.0);

    // A select re-opens with a new value just as well.
    transaction.start();
    // The transaction was started again above because commit had ended it. The same prepared
    // select is then opened twice with a new n, and ids 1 to n give a count of n.
    auto select = prepare("select count(*) from t where id <= :n");
    for (int n : {10, 1500}) {
        select->setInt("n", n);
        select->open();
        ASSERT_TRUE(select->fetch());
        EXPECT_EQ(select->value(0).toLongLong(), n);
    }
}

// Each value is given in a type other than its column's and converted to the parameter's type. A
// string goes into the integer id, and an integer into the varchar and into the text blob. A date
// becomes a timestamp at midnight, and a timestamp becomes a date with its time dropped.
TEST_F(FbStatement, ConvertsValuesToTheParametersType)
{
    auto insert = prepare("insert into t (id, name, ts, d, memo) values (:id, :name, :ts, :d, :memo)");
    insert->setString("id", "42");
    insert->setInt("name", 17);
    insert->setDate("ts", QDate(2001, 2, 3));
    insert->setTimestamp("d", QDateTime(QDate(2004, 5, 6), QTime(7, 8)));
    insert->setInt("memo", 99);
    insert->execute();

    auto select = prepare("select id, name, ts, d, memo from t");
    select->open();
    ASSERT_TRUE(select->fetch());
    EXPECT_EQ(select->value("id").toLongLong(), 42);
    EXPECT_EQ(select->value("name").toString(), "17");
    EXPECT_EQ(select->value("ts").toDateTime(), QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    EXPECT_EQ(select->value("d").toDate(), QDate(2004, 5, 6));
    EXPECT_EQ(select->value("memo").toString(), "99");

    // A string that does not parse as an integer is accepted by the setter and fails only at
    // execute.
    insert->setString("id", "not a number");
    EXPECT_THROW(insert->execute(), fb::Error);
    insert->setString("id", "1");
    // 101 characters go into a varchar(100), and the error's message must mention truncation.
    insert->setString("name", QString(101, 'x'));
    try {
        insert->execute();
        FAIL() << "a too long string was accepted";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains("truncation")) << e.what();
    }
}

// execute on an insert with RETURNING makes its row readable through value() with no open or
// fetch. The columns are found by alias or by name, in any case.
TEST_F(FbStatement, ReturningGivesItsRowAfterExecute)
{
    auto insert = prepare("insert into t (id, name) values (:id, :name) returning id * 2 as twice, name");
    insert->setInt("id", 21);
    insert->setString("name", "back");
    insert->execute();
    EXPECT_EQ(insert->value("TWICE").toLongLong(), 42);
    EXPECT_EQ(insert->value("name").toString(), "back");

    auto select = prepare("select id from t");
    // execute on a select throws, value() before any fetch throws, and preparing a commit
    // statement is refused.
    EXPECT_THROW(select->execute(), fb::Error);
    EXPECT_THROW(select->value(0), fb::Error); // no row before a fetch
    EXPECT_THROW(prepare("commit"), fb::Error);
}

} // namespace
