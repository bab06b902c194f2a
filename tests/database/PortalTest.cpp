// The portal: the list of libraries and the import's work tables, in UTF-8 with long paths.
#include "SchemaListing.h"
#include "support/SqlTestHelpers.h"

#include "database/PortalTemplate.h"
#include "platform/fb/Error.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A path of more than 300 characters, Cyrillic among them.
QString longPath(const QString &fileName)
{
    // The prefix /home/читатель/ is 15 characters and each folder is 20, so 15 folders make 315
    // before the file name is added.
    return QStringLiteral("/home/читатель/") + QStringLiteral("Очень длинная папка/").repeated(15)
           + fileName;
}

class PortalTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test makes a new portal in its own temporary folder, naming the long default
        // library path, and attaches to it with dialect 1 and UTF-8.
        params.database = dir.filePath(QStringLiteral("TOMESTACK.FDB"));
        params.dialect = 1;
        params.charset = fb::Charset::Utf8;
        database::createPortal(params.database, defaultLibrary, fb::ConnectParams());
        db.attach(params);
    }

    const QString defaultLibrary = longPath(QStringLiteral("library.fdb"));
    QTemporaryDir dir;
    fb::ConnectParams params;
    // Members are destroyed in reverse order, so the connection closes before the temporary folder
    // and its file are removed.
    fb::Database db;
};

// Large pages for few writes; a small cache of them, since the queue and the log grow with every
// file imported.
TEST_F(PortalTest, IsDialect1InUtf8WithLargePagesAndASmallCache)
{
    // In the order selected: dialect 1, 16384-byte pages, forced writes on, 512 page buffers and
    // the UTF8 character set.
    EXPECT_EQ(lines(db, QStringLiteral(
                            "SELECT D.MON$SQL_DIALECT, D.MON$PAGE_SIZE, D.MON$FORCED_WRITES, D.MON$PAGE_BUFFERS, "
                            "TRIM(R.RDB$CHARACTER_SET_NAME) FROM MON$DATABASE D, RDB$DATABASE R")),
              (Lines{"1|16384|1|512|UTF8"}));
}

TEST_F(PortalTest, TablesKeysGeneratorsAndTriggers)
{
    // IMPORT_PENDING appears below with no primary key, generator or trigger.
    const std::map<std::string, Listing> expected = {
        {"TBL_PORTAL",
         {"ID INTEGER NOT NULL", "NOTE VARCHAR(100)", "BASE_PATH VARCHAR(1024)",
          "DATE_CREATE TIMESTAMP"}},
        {"FOUNDED",
         {"FB2 INTEGER", "CONVERT T_BOOLEAN_INT NOT NULL", "FILENAME VARCHAR(1024)",
          "FOUNDEDID INTEGER NOT NULL", "DATEFOUND TIMESTAMP"}},
        {"ERRORS",
         {"FB2 INTEGER", "CONVERT T_BOOLEAN_INT NOT NULL", "FILENAME VARCHAR(1024)",
          "ERRDESCRIPT VARCHAR(254)", "ERRORID INTEGER NOT NULL", "BOOKINLIB VARCHAR(30)",
          "ERRDETAIL BLOB SUB_TYPE 1 SEGMENT SIZE 1024", "DATEPROCESS TIMESTAMP",
          "FILEDATE TIMESTAMP"}},
        // The import's journal, which a portal made before it existed gets at its first import.
        {"IMPORT_PENDING",
         {"FOUNDEDID INTEGER NOT NULL", "ERRORID INTEGER NOT NULL", "BOOKID INTEGER NOT NULL",
          "LIBRARY VARCHAR(1024) NOT NULL"}},
    };
    const std::map<std::string, Listing> actual = tableColumns(db);
    // Equal sizes mean the portal holds no table beyond these four.
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto &[table, columns] : expected) {
        const auto found = actual.find(table);
        ASSERT_NE(found, actual.end()) << table;
        EXPECT_EQ(joined(found->second), joined(columns)) << table;
    }
    EXPECT_EQ(joined(indexes(db)), joined({"PRIMARY KEY PK_ERRORS ON ERRORS (ERRORID)",
                                           "PRIMARY KEY PK_FOUNDED ON FOUNDED (FOUNDEDID)",
                                           "PRIMARY KEY PK_TBL_PORTAL ON TBL_PORTAL (ID)"}));
    // GEN_TBL_PORTAL_ID stands at 1 because the shipped entry took key 1; the other two generators
    // are untouched.
    EXPECT_EQ(joined(generators(db)),
              joined({"GEN_ERRORS_ID 0", "GEN_FOUNDED_ID 0", "GEN_TBL_PORTAL_ID 1"}));
    EXPECT_EQ(joined(triggers(db)),
              joined({"ERRORS_BI BEFORE INSERT ON ERRORS POSITION 0 ACTIVE",
                      "FOUNDED_BI BEFORE INSERT ON FOUNDED POSITION 0 ACTIVE",
                      "TBL_PORTAL_BI BEFORE INSERT ON TBL_PORTAL POSITION 0 ACTIVE"}));
    EXPECT_EQ(rowCount(db, QStringLiteral("FOUNDED")), 0);
    EXPECT_EQ(rowCount(db, QStringLiteral("ERRORS")), 0);
}

TEST_F(PortalTest, ShippedEntryNamesTheDefaultLibrary)
{
    // The shipped entry has key 1, a fixed creation time and, as its path, the default library
    // passed to createPortal.
    EXPECT_EQ(lines(db, QStringLiteral("SELECT ID, NOTE, BASE_PATH, DATE_CREATE FROM TBL_PORTAL")),
              (Lines{"1|База по умолчанию|" + defaultLibrary.toStdString()
                     + "|2005-04-19T00:00:00.000"}));
    // An entry added by the list window takes the next key.
    EXPECT_EQ(scalar(db, QStringLiteral("INSERT INTO TBL_PORTAL (NOTE) VALUES ('New Library') "
                                        "RETURNING ID"))
                  .toInt(),
              2);
}

TEST_F(PortalTest, LongUtf8PathsRoundTrip)
{
    const QString base = longPath(QStringLiteral("другая библиотека.fdb"));
    const QString found = longPath(QStringLiteral("книга «№1» — ёлка.fb2.zip"));
    // Over 300 characters, yet within the 1024 of FILENAME and BASE_PATH.
    ASSERT_GT(found.size(), 300);
    runSql(db, QStringLiteral("INSERT INTO TBL_PORTAL (NOTE, BASE_PATH) VALUES ('x', :P)"),
           {{QStringLiteral("P"), base}});
    EXPECT_EQ(scalar(db,
                     QStringLiteral("INSERT INTO FOUNDED (FB2, CONVERT, FILENAME) "
                                    "VALUES (6, 1, :F) RETURNING FOUNDEDID"),
                     {{QStringLiteral("F"), found}})
                  .toInt(),
              1);
    EXPECT_EQ(scalar(db,
                     QStringLiteral("INSERT INTO ERRORS (FB2, FILENAME) VALUES (0, :F) "
                                    "RETURNING ERRORID"),
                     {{QStringLiteral("F"), found}})
                  .toInt(),
              1);

    // Reading back the exact strings shows the long Cyrillic paths were neither cut short nor
    // changed by the character set.
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT BASE_PATH FROM TBL_PORTAL WHERE ID = 2")).toString(),
        base);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT FILENAME FROM FOUNDED")).toString(), found);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT FILENAME FROM ERRORS")).toString(), found);
    EXPECT_EQ(lines(db, QStringLiteral("SELECT CONVERT FROM ERRORS")), (Lines{"0"}));
}

TEST_F(PortalTest, ExistingPortalIsNeverReplaced)
{
    // The connection is closed first, so the file's bytes are read with nothing attached.
    db.detach();
    QFile file(params.database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Creating a portal where a file already exists throws fb::Error, and the file's bytes stay as
    // they were.
    EXPECT_THROW(
        database::createPortal(params.database, QStringLiteral("other.fdb"), fb::ConnectParams()),
        fb::Error);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
