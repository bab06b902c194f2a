// The schema changes made to a database of an earlier version (the search table and the genre
// groups' book counts when a library opens, the import journal of the portal), killed at a page
// write of the engine: the next run completes them, and leaves no table unable to get a key.
#include "support/KilledSchemaChange.h"
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include "database/BookSearchTable.h"
#include "database/GenreGroupCount.h"
#include "database/ImportJournal.h"
#include "database/PortalTemplate.h"
#include "platform/fb/Database.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The page writes at which the change is killed, from the first to past the last of each change.
const int KillWrites[] = {1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256};

struct LibraryChange
{
    SchemaChange change;
    // What a library made before the change lacks.
    QStringList drops;
    std::function<void(fb::Database &)> ensure;
    // What the completed change gives: a second book is found by the search, and the genre
    // groups count both books.
    Lines expected;
    QString made;
};

const LibraryChange LibraryChanges[] = {
    {SchemaChange::SearchTable,
     {"DROP TRIGGER BOOK_SEARCH_AD", "DROP TRIGGER BOOK_SEARCH_AIU", "DROP FUNCTION BOOK_SEARCH_TEXT",
      "DROP TABLE BOOK_SEARCH"},
     database::EnsureBookSearchTable,
     {"1|/IVAN PETROV/NIGHT TRAIN/", "2|/ANN LEE/DAY TRAIN/"},
     "SELECT BOOKID, REPLACE(SEARCHTEXT, ASCII_CHAR(1), '/') FROM BOOK_SEARCH ORDER BY BOOKID"},
    {SchemaChange::GenreCounts,
     {"DROP TRIGGER GENRE_GROUP_COUNT_GENRE", "DROP TRIGGER BOOK_GENRE_GROUP_COUNT",
      "DROP PROCEDURE GENRE_GROUP_COUNT_FOLD", "DROP PROCEDURE GENRE_GROUP_BOOKS",
      "DROP PROCEDURE GENRE_GROUP_LINK_CHANGED", "DROP TABLE GENRE_GROUP_COUNT"},
     // As the opening does: the counts are made, then the links already there folded into them.
     [](fb::Database &db) {
         database::EnsureGenreGroupCount(db);
         database::FoldGenreGroupCount(db);
     },
     {"sf|2"},
     "SELECT TRIM(GRGENREID), SUM(DELTA) FROM GENRE_GROUP_COUNT WHERE GRGENREID IS NOT NULL "
     "GROUP BY GRGENREID HAVING SUM(DELTA) <> 0"},
};

void addBook(fb::Database &db, int id, const QString &title, const QString &authors)
{
    runSql(db, "INSERT INTO BOOK (BOOKID, BOOKNAME, AUTORLIST) VALUES (:ID, :T, :A)",
           {{"ID", id}, {"T", title}, {"A", authors}});
    runSql(db, "INSERT INTO BOOK_GENRE (BOOKID, GENREID) VALUES (:ID, 'sf')", {{"ID", id}});
}

TEST(SchemaKillTest, ALibraryChangeKilledAtAnyWriteIsCompletedByTheNextOpening)
{
    for (const LibraryChange &change : LibraryChanges) {
        int killed = 0;
        for (int writes : KillWrites) {
            SCOPED_TRACE(testing::Message() << "change " << int(change.change) << ", killed at write " << writes);
            NewLibrary library;
            addBook(library.db(), 1, "Night Train", "Ivan Petrov");
            for (const QString &drop : change.drops)
                runSql(library.db(), drop);
            library.db().detach();
            if (!killedSchemaChange(library.path(), change.change, writes))
                break;
            ++killed;

            fb::ConnectParams params;
            params.database = library.path();
            fb::Database db;
            db.attach(params);
            ASSERT_NO_THROW(change.ensure(db));
            addBook(db, 2, "Day Train", "Ann Lee");
            EXPECT_EQ(lines(db, change.made), change.expected);
            EXPECT_FALSE(holdsOrphanedPages(db));
        }
        // Kills came at writes all through the change, not only before its first.
        EXPECT_GE(killed, 6) << int(change.change);
    }
}

TEST(SchemaKillTest, AnImportJournalKilledAtAnyWriteIsCompletedByTheNextImport)
{
    int killed = 0;
    for (int writes : KillWrites) {
        SCOPED_TRACE(testing::Message() << "killed at write " << writes);
        QTemporaryDir dir;
        fb::ConnectParams params;
        params.database = dir.filePath("TOMESTACK.FDB");
        params.dialect = 1;
        params.charset = fb::Charset::Utf8;
        database::createPortal(params.database, dir.filePath("library.fdb"), fb::ConnectParams());
        {
            fb::Database portal;
            portal.attach(params);
            runSql(portal, "DROP TABLE IMPORT_PENDING");
        }
        if (!killedSchemaChange(params.database, SchemaChange::ImportJournal, writes))
            break;
        ++killed;

        fb::Database portal;
        portal.attach(params);
        ASSERT_NO_THROW(database::JournalReplacement(portal, 5, 7, dir.filePath("library.fdb")));
        EXPECT_EQ(lines(portal, "SELECT FOUNDEDID, ERRORID, BOOKID FROM IMPORT_PENDING"), Lines{"0|5|7"});
        EXPECT_FALSE(holdsOrphanedPages(portal));
    }
    EXPECT_GE(killed, 3);
}

// What a kill inside a creation cut short leaves is cleared before the next change, however it
// came: here by the creation of a keyed table, as an earlier version made the library's lock.
TEST(SchemaKillTest, ALibraryThatCouldMakeNoKeysGetsItsSearchTableAtTheNextOpening)
{
    NewLibrary library;
    addBook(library.db(), 1, "Night Train", "Ivan Petrov");
    for (const QString &drop : LibraryChanges[0].drops)
        runSql(library.db(), drop);
    library.db().detach();
    breakKeysOf(library.path());

    fb::ConnectParams params;
    params.database = library.path();
    fb::Database db;
    db.attach(params);
    ASSERT_NO_THROW(database::EnsureBookSearchTable(db));
    addBook(db, 2, "Day Train", "Ann Lee");
    EXPECT_EQ(lines(db, LibraryChanges[0].made), LibraryChanges[0].expected);
    EXPECT_FALSE(holdsOrphanedPages(db));
}

} // namespace
