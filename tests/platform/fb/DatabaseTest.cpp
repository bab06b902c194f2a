// Creating, attaching and scripting databases on the embedded engine.
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(FbDatabase, CreatesWithTheChosenDialectCharsetAndPageSize)
{
    struct Case
    {
        int dialect;
        fb::Charset charset;
        const char *charsetName;
    };
    // One dialect 3 database with charset NONE and one dialect 1 database with UTF8.
    for (const Case c : {Case{3, fb::Charset::None1251, "NONE"}, Case{1, fb::Charset::Utf8, "UTF8"}}) {
        SCOPED_TRACE(c.charsetName);
        TempDatabase temp(c.dialect, c.charset);
        EXPECT_TRUE(temp.db().isConnected());
        EXPECT_EQ(temp.scalar("select mon$sql_dialect from mon$database").toLongLong(), c.dialect);
        // The page size is 16384 for both.
        EXPECT_EQ(temp.scalar("select mon$page_size from mon$database").toLongLong(), 16384);
        // The name column is fixed-width and padded, hence trimmed.
        EXPECT_EQ(temp.scalar("select rdb$character_set_name from rdb$database").toString().trimmed(),
                  QString::fromLatin1(c.charsetName));
    }
}

TEST(FbDatabase, CreateRefusesAnExistingFileAndLeavesItAlone)
{
    TempDatabase temp;
    const QString path = temp.dirPath() + "/other.fdb";
    QFile file(path);
    // A plain file of known contents, checked afterwards to be unchanged.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();

    fb::ConnectParams params = temp.params();
    params.database = path;
    try {
        fb::Database::create(params);
        FAIL() << "created over an existing file";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains("already exists")) << e.what();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a database"));

    // A live database is refused the same way and stays usable.
    EXPECT_THROW(fb::Database::create(temp.params()), fb::Error);
    EXPECT_EQ(temp.scalar("select 1 from rdb$database").toLongLong(), 1);
}

TEST(FbDatabase, MissingFileReportsTheEnginesText)
{
    TempDatabase temp;
    fb::ConnectParams params = temp.params();
    params.database = temp.dirPath() + "/missing.fdb";
    fb::Database db;
    try {
        db.attach(params);
        FAIL() << "attached a missing file";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains("missing.fdb")) << e.what();
        EXPECT_TRUE(e.message().contains("No such file or directory")) << e.what();
        // The engine's status code is kept beside the message, and is nonzero on failure.
        EXPECT_NE(e.gdsCode(), 0);
    }
    // A failed attach leaves the object unconnected.
    EXPECT_FALSE(db.isConnected());

    // A server string goes to the network client; no server listens here.
    params.database = "localhost:" + temp.path();
    EXPECT_THROW(db.attach(params), fb::Error);
    EXPECT_FALSE(db.isConnected());
}

TEST(FbDatabase, BadSqlReportsTheSyntaxError)
{
    TempDatabase temp;
    fb::Transaction transaction(temp.db());
    transaction.start();
    try {
        // The statement is prepared in its constructor, so bad SQL throws before any execute.
        fb::Statement bad(temp.db(), transaction, "selec 1 from rdb$database");
        FAIL() << "prepared bad SQL";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains("Token unknown")) << e.what();
        EXPECT_TRUE(e.message().contains("selec")) << e.what();
        // -104 is the SQL code the engine reports for this syntax error, checked as well as the
        // message text.
        EXPECT_EQ(e.sqlCode(), -104);
    }
    // executeImmediate reports bad SQL by throwing as well.
    EXPECT_THROW(temp.db().executeImmediate("create tabel x (a integer)"), fb::Error);
}

TEST(FbDatabase, ScriptRunsProceduresAndTriggersUnderSetTerm)
{
    TempDatabase temp;
    // The script puts ';' in comments, strings and bodies, switches the terminator to ^ and back,
    // commits midway, and ends on a statement with no terminator, which still runs.
    temp.db().executeScript(R"sql(
/* Header comment; with a terminator inside. */
SET SQL DIALECT 3;
CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40));
CREATE GENERATOR GEN_ITEM_ID; -- trailing comment with ; in it
SET TERM ^ ;
CREATE TRIGGER ITEM_BI FOR ITEM ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_ITEM_ID, 1);
END^
CREATE PROCEDURE ADD_ITEM (NAME VARCHAR(40)) RETURNS (ID INTEGER) AS
BEGIN
  INSERT INTO ITEM (NAME) VALUES (:NAME) RETURNING ID INTO :ID;
  /* a ';' in a comment and in a string: */ NAME = 'x;y';
END^
SET TERM ; ^
INSERT INTO ITEM (NAME) VALUES ('first; with a semicolon');
COMMIT WORK;
INSERT INTO ITEM (NAME) VALUES ('second')
)sql");
    // Both plain inserts ran, the last one unterminated.
    EXPECT_EQ(temp.scalar("select count(*) from item").toLongLong(), 2);
    // The trigger gave the first row id 1 from the generator.
    EXPECT_EQ(temp.scalar("select name from item where id = 1").toString(), "first; with a semicolon");

    fb::Transaction transaction(temp.db());
    transaction.start();
    // execute leaves the procedure's output row readable by field name; the trigger gives the
    // third item id 3.
    fb::Statement call(temp.db(), transaction, "EXECUTE PROCEDURE ADD_ITEM (?NAME)");
    call.setString("name", "third");
    call.execute();
    EXPECT_EQ(call.value("ID").toLongLong(), 3);
    call.setString("NAME", "fourth");
    // Opened as a cursor, the procedure gives one row, id 4, then no more.
    call.open();
    ASSERT_TRUE(call.fetch());
    EXPECT_EQ(call.value(0).toLongLong(), 4);
    EXPECT_FALSE(call.fetch());
}

TEST(FbDatabase, ScriptErrorNamesTheLineAndKeepsWhatWasCommitted)
{
    TempDatabase temp;
    try {
        temp.db().executeScript("CREATE TABLE A (X INTEGER);\n"
                                "INSERT INTO A VALUES (1);\n"
                                "\n"
                                "-- the next one fails\n"
                                "INSERT INTO NOWHERE VALUES (2);\n");
        FAIL() << "a failing script succeeded";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().startsWith("Script line 5:")) << e.what();
        EXPECT_TRUE(e.message().contains("NOWHERE")) << e.what();
    }
    // The table's DDL was committed; the insert after it was not.
    EXPECT_EQ(temp.scalar("select count(*) from a").toLongLong(), 0);
}

// A colon after a path separator belongs to a local file name; host:, host/port: and an address
// before a drive letter are server strings.
TEST(FbConnectParams, TellsServerStringsFromLocalPaths)
{
    const struct
    {
        const char *database;
        bool server;
    } cases[] = {
        {"/home/user/lib.fdb", false},
        {"lib.fdb", false},
        {"/home/user/odd:name.fdb", false},
        {"server:/data/lib.fdb", true},
        {"server/3051:/data/lib.fdb", true},
        {"192.168.0.5:C:\\Lib\\lib.fdb", true},
    };
    for (const auto &c : cases) {
        fb::ConnectParams params;
        params.database = QString::fromUtf8(c.database);
        EXPECT_EQ(params.isServer(), c.server) << c.database;
    }
}

} // namespace
