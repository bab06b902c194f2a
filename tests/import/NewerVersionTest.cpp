// A file whose book is already in the library: a duplicate, or a newer version that replaces it.
#include "FileImportFixture.h"
#include "LibraryFaults.h"
#include "import/TestArchives.h"
#include "import/VersionCompare.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each row gives two versions and the expected order, and the loop checks both argument orders.
// Numeric parts compare as numbers, so "1.10" is newer than "1.9" and "1.01" equals "1.1". A
// missing part equals zero, so "2" equals "2.0", and surrounding blanks are ignored. Letters rank
// above digits without regard to case, so "1.beta" beats "1.9". The last row's 20 digits exceed a
// 64-bit integer, yet the larger one must still win.
TEST(VersionCompare, ComparesNumbersPartByPart)
{
    const struct
    {
        const char *a;
        const char *b;
        // 1 when a is the newer version, 0 when they are equal, -1 when b is newer.
        int order;
    } cases[] = {
        {"1.10", "1.9", 1},   {"2.0.1", "2.0", 1}, {"10", "9", 1},     {"1.0", "1.0", 0},
        {"2", "2.0", 0},      {"1.01", "1.1", 0},  {" 1.2 ", "1.2", 0}, {"1.1", "1.2", -1},
        {"2b", "2", 1},       {"1z", "2", -1},     {"1.beta", "1.9", 1}, {"1.Beta", "1.beta", 0},
        {"alpha", "beta", -1}, {"", "0", 0},       {"99999999999999999999", "99999999999999999998", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order);
        // Swapping the arguments must negate the result, which for the zero rows means the
        // comparison is symmetric.
        EXPECT_EQ(CompareVersions(c.b, c.a), -c.order);
    }
}

// The second argument is the candidate: it is newer only when it is strictly greater and neither
// side is blank after trimming. Equal, older or missing versions are never newer.
TEST(VersionCompare, NewerOnlyWhenBothVersionsAreGiven)
{
    EXPECT_TRUE(IsNewerVersion("1.0", "1.1"));
    EXPECT_TRUE(IsNewerVersion("1.9", "1.10"));
    EXPECT_FALSE(IsNewerVersion("1.1", "1.1"));
    EXPECT_FALSE(IsNewerVersion("1.10", "1.9"));
    EXPECT_FALSE(IsNewerVersion("", "1.1"));
    EXPECT_FALSE(IsNewerVersion("  ", "1.1"));
    EXPECT_FALSE(IsNewerVersion("1.0", " "));
}

// Ids must be equal after leading and trailing whitespace, newlines included, is trimmed. The
// match is case-sensitive and covers the whole string. A blank id matches nothing, not even
// another blank id.
TEST(VersionCompare, DocumentIdsMatchWhenEqualAfterTrimming)
{
    EXPECT_TRUE(DocumentIdsMatch("doc-1", "doc-1"));
    EXPECT_TRUE(DocumentIdsMatch(" doc-1\n", "doc-1 "));
    EXPECT_FALSE(DocumentIdsMatch("DOC-1", "doc-1"));
    EXPECT_FALSE(DocumentIdsMatch("doc-12", "doc-1"));
    EXPECT_FALSE(DocumentIdsMatch("", ""));
    EXPECT_FALSE(DocumentIdsMatch(" ", " "));
    EXPECT_FALSE(DocumentIdsMatch("doc-1", ""));
}

class StoredBook : public FileImportFixture
{
protected:
    // Each test gives its books distinct titles, so the query finds at most one row.
    QString bookIdOf(const QString &title)
    {
        return scalar(library.db(), "SELECT BOOKID FROM BOOK WHERE BOOKNAME = :T", {{"T", title}}).toString();
    }

    // Every row of a book in the tables a book is written to.
    qint64 rowsOfBook(const QString &bookId)
    {
        // Summed over all seven tables, so zero means the book has no row left anywhere.
        qint64 rows = 0;
        for (const char *table : {"BOOK", "DOCINFO", "BOOK_AUTOR", "BOOK_DOCAUTOR", "BOOK_TRANSLATE",
                                  "BOOK_SEQUENCE", "BOOK_GENRE"})
            rows += scalar(library.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKID = :ID").arg(table),
                           {{"ID", bookId}})
                        .toLongLong();
        return rows;
    }
};

// Reimporting the same file is refused without writing anything, and it reports the stored book.
// Forcing the import adds a second BOOK row beside the stored one.
TEST_F(StoredBook, SameFileAgainIsADuplicateUnlessReplaced)
{
    const QString path = source("book.fb2", versionedBook("Dune", "1.0", "doc-1"));
    ASSERT_EQ(importFile(path).ResultCode, irAdded);
    const QString storedId = bookIdOf("Dune");
    const auto before = bookTableCounts();

    const FileImportOutcome again = importFile(path);

    EXPECT_EQ(again.ResultCode, irDuplicate);
    EXPECT_EQ(again.Description, "Error updating database: This book already is in library");
    EXPECT_EQ(again.BookInLib, storedId);
    // The outcome carries seven detail entries, and the fifth holds the stored version.
    EXPECT_EQ(again.Details.size(), 7);
    EXPECT_EQ(again.Details.value(4), "Ver 1.0");
    // The table counts are unchanged, because a duplicate writes no row.
    EXPECT_EQ(bookTableCounts(), before);

    // The second argument forces the import past the duplicate check.
    const FileImportOutcome replaced = importFile(path, true);

    EXPECT_EQ(replaced.ResultCode, irAdded);
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 2);
    // Four is the row count the book had after its first import.
    EXPECT_EQ(rowsOfBook(storedId), 4) << "the stored book stays";
}

// Each book is imported twice under different file names, and both imports are added. With no key
// letters the stored MYID is empty, and books with an empty key are never matched against each
// other.
TEST_F(StoredBook, BooksWithoutAKeyLetterAreNeverEachOthersDuplicates)
{
    // Neither the titles nor the author names hold a digit or a capital letter of the key.
    const QByteArray books[] = {
        fb2Book("<genre>sf</genre><book-title>日本</book-title>", "<id>a</id><version>1.0</version>"),
        fb2Book("<genre>sf</genre>" + person("author", "Łąć", "中")
                    + "<book-title>…</book-title>",
                "<id>b</id><version>1.0</version>"),
        fb2Book("<genre>sf</genre>", "<id>c</id><version>1.0</version>"),
    };
    int number = 0;
    for (const QByteArray &book : books) {
        const QString name = QStringLiteral("keyless %1.fb2").arg(++number);
        EXPECT_EQ(importBook(name, book).ResultCode, irAdded) << name.toStdString();
        EXPECT_EQ(importBook("again " + name, book).ResultCode, irAdded) << name.toStdString();
    }
    // Three books, each imported twice, give six rows, all with an empty key.
    EXPECT_EQ(scalar(library.db(), "SELECT COUNT(*) FROM BOOK WHERE MYID = ''").toInt(), 6);
}

TEST_F(StoredBook, NewerVersionOfTheSameDocumentReplacesIt)
{
    // Longer than BOOK.OLDID, which keeps it cut.
    const std::string longId = "doc-" + std::string(300, 'l');
    // A book is replaced only when the ids match after trimming, case-sensitively and in full, and
    // the new version is strictly newer with both versions given. Otherwise the result is a
    // duplicate. The long-id row still expects an update although the stored id is cut to the
    // column width.
    const struct
    {
        const char *stored;
        const char *storedId;
        const char *version;
        const char *id;
        int code;
    } cases[] = {
        {"1.0", "doc-a", "1.1", "doc-a", irUpdated},
        {"1.9", "doc-b", "1.10", "doc-b", irUpdated},
        {"1.0", " doc-c ", "1.1", "doc-c", irUpdated},
        {"1.10", "doc-d", "1.9", "doc-d", irDuplicate},
        {"2.0", "doc-e", "2.0", "doc-e", irDuplicate},
        {"1.0", "doc-f", "", "doc-f", irDuplicate},
        {"", "doc-g", "1.1", "doc-g", irDuplicate},
        {"1.0", "DOC-H", "1.1", "doc-h", irDuplicate},
        {"1.0", "doc-i-2", "1.1", "doc-i", irDuplicate},
        {"1.0", "", "1.1", "", irDuplicate},
        {"1.0", longId.c_str(), "1.1", longId.c_str(), irUpdated},
    };
    int number = 0;
    for (const auto &c : cases) {
        const QString title = QStringLiteral("Case %1").arg(++number);
        SCOPED_TRACE(title.toStdString());
        // Each case has its own title, so the books of one case never meet those of another.
        ASSERT_EQ(importBook(title + " old.fb2", versionedBook(title, c.stored, c.storedId)).ResultCode, irAdded);
        const QString storedId = bookIdOf(title);

        const FileImportOutcome outcome = importBook(title + " new.fb2", versionedBook(title, c.version, c.id));

        EXPECT_EQ(outcome.ResultCode, c.code);
        // Whether replaced or not, the outcome names the book stored before the import.
        EXPECT_EQ(outcome.BookInLib, storedId);
        // Exactly one book per title remains: a replacement takes the old book's place instead of
        // adding beside it.
        EXPECT_EQ(scalar(library.db(), "SELECT COUNT(*) FROM BOOK WHERE BOOKNAME = :T", {{"T", title}}).toInt(), 1);
        const QString nowStored = bookIdOf(title);
        if (c.code == irUpdated) {
            EXPECT_EQ(outcome.Description, "Database updated: This book already is in library");
            // The replaced book loses every row in all seven tables, and its successor gets a new
            // BOOKID.
            EXPECT_EQ(rowsOfBook(storedId), 0);
            EXPECT_NE(nowStored, storedId);
            // The new row's DOCINFO holds the incoming version, not the stored one.
            EXPECT_EQ(scalar(library.db(), "SELECT VERSION FROM DOCINFO WHERE BOOKID = :ID", {{"ID", nowStored}})
                          .toString(),
                      c.version);
        } else {
            EXPECT_EQ(nowStored, storedId);
        }
    }
}

// Parameter 0 keeps the books in the database, and parameter 1 stores them as files under the
// mount point.
class Replacement : public StoredBook, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // Only parameter 1 changes the storage; parameter 0 keeps the fixture's default.
        if (GetParam() == 1)
            useFileStorage();
    }
};

// Sequence numbers 1 and 2 give the file names "dune(saga-1)" and "dune(saga-2)". After the update
// only the new row and its file remain. The author and the sequence rows are reused, so every
// table count matches the count before.
TEST_P(Replacement, OldBookGoesWithAllItsRowsAndItsFile)
{
    const QString sequence1 = "<sequence name=\"Saga\" number=\"1\"/>";
    ASSERT_EQ(importBook("old.fb2", versionedBook("Dune", "1.0", "doc-1", sequence1)).ResultCode, irAdded);
    const QString oldId = bookIdOf("Dune");
    const auto before = bookTableCounts();
    // The new version is numbered otherwise, so its file has another name.
    const QByteArray newVersion = versionedBook("Dune", "1.1", "doc-1", "<sequence name=\"Saga\" number=\"2\"/>");

    const FileImportOutcome outcome = importBook("new.fb2", newVersion);

    ASSERT_EQ(outcome.ResultCode, irUpdated) << outcome.Description.toStdString();
    EXPECT_EQ(outcome.BookInLib, oldId);
    EXPECT_EQ(rowsOfBook(oldId), 0);
    EXPECT_EQ(bookTableCounts(), before) << "one book for another, the author and sequence shared";
    EXPECT_EQ(lines(library.db(), "SELECT FILENAME FROM BOOK"), Lines{"petrov_ivan/petrov_ivan_dune(saga-2).zip"});
    if (GetParam() == 1) {
        // The old archive is gone from the mount, and only the author folder and the new archive
        // are left.
        EXPECT_EQ(mountContents(), QStringList({"petrov_ivan", "petrov_ivan/petrov_ivan_dune(saga-2).zip"}));
        const auto entries = testarchives::readArchive(mount.filePath("petrov_ivan/petrov_ivan_dune(saga-2).zip"));
        ASSERT_EQ(entries.size(), 1u);
        // The archive holds one entry whose bytes are exactly the new FB2 source.
        EXPECT_EQ(entries[0].data, newVersion);
    }
}

// With the insert of the sf_humor genre made to fail, the replacement rolls back entirely. Counts,
// the old book's rows, its BOOK columns and the mount's files stay as before, and the old content
// can still be read.
TEST_P(Replacement, FailureKeepsTheOldBookWhole)
{
    failGenreSfHumor(library.db());
    const QByteArray oldVersion = versionedBook("Dune", "1.0", "doc-1");
    ASSERT_EQ(importBook("old.fb2", oldVersion).ResultCode, irAdded);
    const QString oldId = bookIdOf("Dune");
    const auto before = bookTableCounts();
    const Lines oldBook = lines(library.db(), "SELECT BOOKID, FILENAME, MYID, FILESIZE FROM BOOK");
    const QStringList filesBefore = mountContents();

    const FileImportOutcome outcome =
        importBook("new.fb2", versionedBook("Dune", "1.1", "doc-1", "<genre>sf_humor</genre>"));

    EXPECT_EQ(outcome.ResultCode, irDatabaseError);
    EXPECT_EQ(outcome.Description, "Error updating database: Insert new genre");
    EXPECT_EQ(bookTableCounts(), before);
    EXPECT_EQ(rowsOfBook(oldId), 4);
    EXPECT_EQ(lines(library.db(), "SELECT BOOKID, FILENAME, MYID, FILESIZE FROM BOOK"), oldBook);
    EXPECT_EQ(mountContents(), filesBefore);
    if (GetParam() == 1) {
        const auto entries = testarchives::readArchive(mount.filePath("petrov_ivan/petrov_ivan_dune.zip"));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].data, oldVersion);
    } else {
        // In database mode the old book's content stays stored in BOOK.TEXT.
        EXPECT_FALSE(bytes("SELECT TEXT FROM BOOK").isEmpty());
    }

    // The import goes on with the next file.
    EXPECT_EQ(importBook("other.fb2", versionedBook("Other", "1.0", "doc-2")).ResultCode, irAdded);
}

// Names the two instantiations after their storage mode, so a failure shows which mode broke.
INSTANTIATE_TEST_SUITE_P(StorageModes, Replacement, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "InTheDatabase" : "AsFiles"; });

TEST_F(StoredBook, ReplacementNeverDeletesAFileOutsideTheMountPoint)
{
    useFileStorage();
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.zip");
    testarchives::writeFile(victim, "keep me");
    ASSERT_EQ(importBook("old.fb2", versionedBook("Dune", "1.0", "doc-1")).ResultCode, irAdded);
    // QDir::relativeFilePath gives a path that climbs out of the mount with "..", so joining it to
    // the mount names the outside file.
    runSql(library.db(), "UPDATE BOOK SET FILENAME = :F",
           {{"F", QDir(mount.path()).relativeFilePath(victim)}});

    ASSERT_EQ(importBook("new.fb2", versionedBook("Dune", "1.1", "doc-1")).ResultCode, irUpdated);

    // The replacement itself succeeds, yet the file outside the mount keeps its bytes.
    EXPECT_EQ(testarchives::readFile(victim), "keep me");
}

// Both rows end up naming one file, and only one of them is replaced. That row gets a new BOOKID,
// so it sorts last, and its new "(s-2)" file is written. The old file stays because the other row
// still names it.
TEST_F(StoredBook, OldFileStaysWhileAnotherBookNamesIt)
{
    useFileStorage();
    const QString path = source("old.fb2", versionedBook("Dune", "1.0", "doc-1"));
    ASSERT_EQ(importFile(path).ResultCode, irAdded);
    // A second copy of the book, forced in, gets a file of its own; a library written before that
    // was so may have both rows naming one file.
    ASSERT_EQ(importFile(path, true).ResultCode, irAdded);
    // Deleting the forced copy's own file and pointing both rows at the first file reproduces the
    // older layout.
    ASSERT_TRUE(QFile::remove(mount.filePath("petrov_ivan/petrov_ivan_dune_2.zip")));
    runSql(library.db(), "UPDATE BOOK SET FILENAME = 'petrov_ivan/petrov_ivan_dune.zip'");

    ASSERT_EQ(importBook("new.fb2", versionedBook("Dune", "1.1", "doc-1", "<sequence name=\"S\" number=\"2\"/>"))
                  .ResultCode,
              irUpdated);

    EXPECT_EQ(mountContents(), QStringList({"petrov_ivan", "petrov_ivan/petrov_ivan_dune(s-2).zip",
                                            "petrov_ivan/petrov_ivan_dune.zip"}));
    EXPECT_EQ(lines(library.db(), "SELECT FILENAME FROM BOOK ORDER BY BOOKID"),
              (Lines{"petrov_ivan/petrov_ivan_dune.zip", "petrov_ivan/petrov_ivan_dune(s-2).zip"}));
}

} // namespace
