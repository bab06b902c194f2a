/*
 * Tests UnzipBook, UnzipBookBytes, ExtractBook and ExamineArchive against archives built with the
 * testarchives helpers, some of them patched byte by byte after writing. Each test gets a fresh
 * temporary root with an empty out/book folder as the target and an in folder for the archive. The
 * fixture's fileDate starts at kUntouched, so a test can tell whether a call wrote a date. The
 * cases check that one .fb2 entry lands as tempbook.fb2 with its stored time, that an earlier
 * tempbook.fb2 is gone after a failure, that no entry name reaches outside the folder, and how
 * each failure is reported.
 */
#include "import/TestArchives.h"
#include "fb2/UZipUnzip.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace testarchives;

// The damage tests search the archive bytes for the word FictionBook in this text and spoil one
// letter of it.
const QByteArray kBook = "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook>book</FictionBook>";
// No archive here is given this time except where a test passes it on purpose, so a fileDate still
// equal to it after a call shows the call left the date alone.
const QDateTime kUntouched(QDate(2000, 1, 2), QTime(3, 4, 6));

// The book folder sits two levels down in a temporary root, so that anything written beside it,
// above it or anywhere else in the root shows.
class UnzipBookTest : public ::testing::Test
{
protected:
    // Both folders exist before each test. A test that calls expectNothingWrittenOutsideTheFolder
    // must also have written its archive at archive(), because the in folder is expected to hold
    // book.zip.
    UnzipBookTest()
    {
        QDir(root.path()).mkpath(QStringLiteral("out/book"));
        QDir(root.path()).mkpath(QStringLiteral("in"));
    }

    // Every path hangs off the QTemporaryDir root, so each test starts from an empty tree that is
    // removed when the fixture goes.
    QString path(const QString &name) const { return root.filePath(name); }
    QString folder() const { return path(QStringLiteral("out/book")); }
    // UnzipBook writes the book under this fixed name, whatever the entry is called inside the
    // archive.
    QString tempBook() const { return folder() + QStringLiteral("/tempbook.fb2"); }
    QString archive() const { return path(QStringLiteral("in/book.zip")); }

    static QStringList entriesOf(const QString &dir)
    {
        // Hidden and System are included so that a dot-file or a special file left behind would
        // also show. Only . and .. are dropped, and the list comes sorted by name, QDir's default.
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                   | QDir::System);
    }
    QStringList folderContents() const { return entriesOf(folder()); }

    // The root holds nothing but the two folders the fixture made.
    void expectNothingWrittenOutsideTheFolder() const
    {
        // The order in, out is the name order of the listing. Anything else in the root means an
        // entry name escaped the book folder.
        EXPECT_EQ(entriesOf(root.path()), QStringList({"in", "out"}));
        EXPECT_EQ(entriesOf(path("in")), QStringList({"book.zip"}));
        EXPECT_EQ(entriesOf(path("out")), QStringList({"book"}));
    }

    // This is a leftover from an earlier extraction. Failing tests expect it gone, which shows
    // that the old file is removed before the archive is even judged.
    void leaveOldTempBook() const { writeFile(tempBook(), "old book"); }

    QTemporaryDir root;
    // fileDate is passed by reference to UnzipBook. In these tests it changes only when a book is
    // taken.
    QDateTime fileDate = kUntouched;
};

// Of the two entries, only the one ending in .fb2 counts, and the match ignores case (War.FB2). It
// replaces the old tempbook.fb2, and its stored time comes back in fileDate.
TEST_F(UnzipBookTest, TakesTheOneBookOutWithItsBytesAndStoredTime)
{
    leaveOldTempBook();
    const QDateTime stamp(QDate(2021, 11, 30), QTime(23, 58, 44));
    writeArchive(archive(), {{"readme.txt", "not a book"}, {"War.FB2", kBook, stamp}});

    EXPECT_TRUE(UnzipBook(archive(), folder(), fileDate));
    EXPECT_EQ(readFile(tempBook()), kBook);
    EXPECT_EQ(fileDate, stamp);
    EXPECT_EQ(folderContents(), QStringList({"tempbook.fb2"}));
}

TEST_F(UnzipBookTest, AnArchiveWithoutABookIsRefusedAndTheDateStays)
{
    leaveOldTempBook();
    // None of these counts as a book: a text file, a folder entry named fb2/, or a name with .fb2
    // in its middle.
    writeArchive(archive(), {{"a.txt", "text"}, {"fb2/", ""}, {"x.fb2.txt", "text"}});

    EXPECT_FALSE(UnzipBook(archive(), folder(), fileDate));
    EXPECT_EQ(fileDate, kUntouched);
    EXPECT_TRUE(folderContents().isEmpty()) << "the old tempbook.fb2 is deleted first";
}

TEST_F(UnzipBookTest, AnArchiveWithSeveralBooksIsRefusedWithNothingWritten)
{
    leaveOldTempBook();
    // The second book sits in a subfolder, so the count covers entries at any depth. The refusal
    // comes before either book is written.
    writeArchive(archive(), {{"one.fb2", kBook}, {"sub/two.fb2", kBook}});

    EXPECT_FALSE(UnzipBook(archive(), folder(), fileDate));
    EXPECT_EQ(fileDate, kUntouched);
    EXPECT_TRUE(folderContents().isEmpty());
    expectNothingWrittenOutsideTheFolder();
}

TEST_F(UnzipBookTest, EntryNamesNeverBecomePaths)
{
    // This absolute name points into a victim folder inside the root. If the name were followed,
    // the file would show up in expectNothingWrittenOutsideTheFolder.
    const QByteArray absolute = QFile::encodeName(path("victim/x.fb2"));
    // Each name tries another way out: parent steps, an absolute path, subfolders, backslash
    // steps, or a dot path through tempbook.fb2 itself. Every one must land as tempbook.fb2 in the
    // folder and nowhere else.
    for (const QByteArray &name : {QByteArray("../x.fb2"), QByteArray("../../../x.fb2"), absolute,
                                   QByteArray("sub/dir/x.fb2"), QByteArray("..\\..\\x.fb2"),
                                   QByteArray("./tempbook.fb2/../x.fb2")}) {
        SCOPED_TRACE(name.toStdString());
        // The archive is rewritten each round. The tempbook.fb2 from the round before is still
        // there and must be replaced, not doubled.
        writeArchive(archive(), {{name, kBook}});

        EXPECT_TRUE(UnzipBook(archive(), folder(), fileDate));
        EXPECT_EQ(readFile(tempBook()), kBook);
        EXPECT_EQ(folderContents(), QStringList({"tempbook.fb2"}));
        expectNothingWrittenOutsideTheFolder();
    }
}

TEST_F(UnzipBookTest, ABookAboveTheSizeCapIsRefusedWithNothingLeft)
{
    const QByteArray book(10000, 'x');
    writeArchive(archive(), {{"big.fb2", book}});
    // The cap is inclusive. The 10000 bytes are refused with a cap of 9999 and taken with a cap of
    // 10000 below.
    EXPECT_FALSE(UnzipBook(archive(), folder(), fileDate, book.size() - 1));
    EXPECT_EQ(fileDate, kUntouched);
    EXPECT_TRUE(folderContents().isEmpty());

    EXPECT_TRUE(UnzipBook(archive(), folder(), fileDate, book.size()));
    EXPECT_EQ(readFile(tempBook()), book);
}

TEST_F(UnzipBookTest, TheCapHoldsOnInflatedBytesEvenWhenTheHeaderUnderstatesThem)
{
    // A deflated entry whose headers claim 10 bytes but which inflates to a megabyte of zeros: the
    // size fields are patched after libzip wrote them honestly.
    const QByteArray bomb(1 << 20, '\0');
    writeArchive(archive(), {{"bomb.fb2", bomb}});
    QByteArray bytes = readFile(archive());
    // The lambda finds the first header with the given signature and overwrites the four-byte
    // little-endian size at the offset with 10.
    const auto setSize = [&](const char *signature, qsizetype offset) {
        const qsizetype p = bytes.indexOf(signature);
        ASSERT_GE(p, 0);
        bytes[p + offset] = 10;
        for (int i = 1; i < 4; ++i)
            bytes[p + offset + i] = 0;
    };
    // PK\3\4 starts the local file header, which holds the uncompressed size at offset 22. PK\1\2
    // starts the central directory entry, which holds it at offset 24. Both are patched so that
    // neither copy tells the truth.
    setSize("PK\3\4", 22);
    setSize("PK\1\2", 24);
    writeFile(archive(), bytes);

    // The cap is 64 KiB against 1 MiB of inflated zeros. Since both headers claim 10 bytes, only
    // counting bytes as they inflate can refuse the entry.
    EXPECT_FALSE(UnzipBook(archive(), folder(), fileDate, 64 * 1024));
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_F(UnzipBookTest, DamagedEntryDataIsAFailureNotAnException)
{
    leaveOldTempBook();
    // With the last flag false, the book's own text can be found in the archive bytes. Changing
    // one letter of it leaves the headers intact, so only the checksum over the data can catch it.
    writeArchive(archive(), {{"book.fb2", kBook, kUntouched, false}});
    QByteArray bytes = readFile(archive());
    const qsizetype data = bytes.indexOf("FictionBook");
    ASSERT_GE(data, 0);
    bytes[data] = 'f';
    writeFile(archive(), bytes);

    EXPECT_FALSE(UnzipBook(archive(), folder(), fileDate));
    EXPECT_EQ(fileDate, kUntouched);
    EXPECT_TRUE(folderContents().isEmpty()) << "no half-written book stands anywhere";
}

TEST_F(UnzipBookTest, WhatIsNoReadableArchiveThrowsNamingIt)
{
    writeArchive(path("in/good.zip"), {{"book.fb2", kBook}});
    const QByteArray good = readFile(path("in/good.zip"));
    const struct {
        const char *what;
        QByteArray bytes; // empty: the file is missing
    } cases[] = {
        {"missing", QByteArray()},
        {"text", QByteArray("this is not an archive at all, only text")},
        {"cut in half", good.left(good.size() / 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so that the missing case is really missing after an earlier
        // case wrote it.
        QFile::remove(archive());
        if (!c.bytes.isEmpty())
            writeFile(archive(), c.bytes);
        // The old book is written after the archive. The empty folder checked below then shows
        // that even a throwing call has removed it.
        leaveOldTempBook();
        try {
            UnzipBook(archive(), folder(), fileDate);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error &e) {
            // The message must contain the archive's path, so whoever reads it knows which file
            // could not be read.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(archive())) << e.what();
        }
        EXPECT_EQ(fileDate, kUntouched);
        EXPECT_TRUE(folderContents().isEmpty());
    }
}

// ExtractBook reports each reason as an UnzipFault value with a detail text. The test calls it
// without a try, so even a missing or non-zip file comes back as a value rather than an exception.
TEST_F(UnzipBookTest, ExtractBookSaysWhyAnArchiveGivesNoBook)
{
    writeArchive(archive(), {{"book.fb2", kBook, kUntouched, false}});
    const QByteArray stored = readFile(archive());
    QByteArray spoilt = stored;
    // Lowering one letter of the stored text breaks the data checksum while the archive's
    // structure stays readable, which gives Damaged rather than NotZip.
    spoilt[spoilt.indexOf("FictionBook")] = 'f';
    const struct {
        const char *what;
        QByteArray bytes; // empty: written by `entries`, or missing when those are none too
        std::vector<Entry> entries;
        qint64 maxSize;
        UnzipFault fault;
        const char *detailHas;
    } cases[] = {
        {"missing", {}, {}, MaxBookSize, UnzipFault::CannotOpen, "No such file"},
        {"text", "only text, no archive at all", {}, MaxBookSize, UnzipFault::NotZip, "Not a zip archive"},
        {"damaged data", spoilt, {}, MaxBookSize, UnzipFault::Damaged, ""},
        {"password", withPasswordFlag(stored), {}, MaxBookSize, UnzipFault::Encrypted, ""},
        {"too large", stored, {}, kBook.size() - 1, UnzipFault::TooLarge, ""},
        {"no book", {}, {{"readme.txt", "text"}}, MaxBookSize, UnzipFault::NoBook, ""},
        {"two books", {}, {{"a.fb2", kBook}, {"b.fb2", kBook}}, MaxBookSize, UnzipFault::SeveralBooks, ""},
        {"one book", stored, {}, MaxBookSize, UnzipFault::None, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive());
        // Non-empty bytes are written as they stand, otherwise the entries are packed. With
        // neither, the file stays missing, as in the first case.
        if (!c.bytes.isEmpty())
            writeFile(archive(), c.bytes);
        else if (!c.entries.empty())
            writeArchive(archive(), c.entries);
        leaveOldTempBook();

        const UnzippedBook book = ExtractBook(archive(), folder(), c.maxSize);

        EXPECT_EQ(book.Fault, c.fault);
        EXPECT_TRUE(book.Detail.contains(QLatin1String(c.detailHas))) << book.Detail.toStdString();
        // Every failure leaves the folder empty, the old tempbook.fb2 included. Only success
        // leaves exactly tempbook.fb2.
        EXPECT_EQ(folderContents(), c.fault == UnzipFault::None ? QStringList{"tempbook.fb2"} : QStringList());
        EXPECT_EQ(book.FileDate.isValid(), c.fault == UnzipFault::None);
    }
}

// A zip date packs (year - 1980) << 9 | month << 5 | day into 16 bits, so fields can be written
// that name no calendar day.
TEST_F(UnzipBookTest, AStoredDateThatIsNoRealDateGivesAnInvalidFileDate)
{
    writeArchive(archive(), {{"book.fb2", kBook}});
    const QByteArray valid = readFile(archive());
    // For example, 2019 gives 39 << 9 = 19968, so month 0, day 21 is 19989 and February 30 is
    // 19968 + 64 + 30 = 20062.
    const quint16 monthZero = quint16((2019 - 1980) << 9 | 0 << 5 | 21);
    const quint16 february30 = quint16((2019 - 1980) << 9 | 2 << 5 | 30);
    for (const quint16 date : {monthZero, february30}) {
        writeFile(archive(), withStoredDate(valid, date));
        fileDate = kUntouched;
        // The book is still taken. A stored date that names no real day only makes fileDate
        // invalid; it is no reason to fail.
        EXPECT_TRUE(UnzipBook(archive(), folder(), fileDate));
        EXPECT_FALSE(fileDate.isValid()) << fileDate.toString().toStdString();
        EXPECT_EQ(readFile(tempBook()), kBook);
    }
}

TEST_F(UnzipBookTest, ReadsAnArchiveHeldInMemory)
{
    leaveOldTempBook();
    // A leap day and a two-second time check that the date survives the round trip through memory
    // as it does through a file.
    const QDateTime stamp(QDate(2008, 2, 29), QTime(0, 0, 2));
    writeArchive(archive(), {{"stored.fb2", kBook, stamp}});

    EXPECT_TRUE(UnzipBookBytes(readFile(archive()), folder(), fileDate));
    EXPECT_EQ(readFile(tempBook()), kBook);
    EXPECT_EQ(fileDate, stamp);

    fileDate = kUntouched;
    // Bytes that are no archive throw just as an unreadable file does, and the old tempbook.fb2 is
    // still cleared.
    EXPECT_THROW(UnzipBookBytes("no archive", folder(), fileDate), std::runtime_error);
    EXPECT_EQ(fileDate, kUntouched);
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_F(UnzipBookTest, ExamineArchiveTellsBooksFromOtherArchivesAndUnreadableFiles)
{
    // One book deep in a subfolder, with the mixed-case extension Fb2, still counts as a book.
    writeArchive(path("in/one.zip"), {{"a.txt", "t"}, {"deep/Book.Fb2", kBook}});
    // Two books still give Fb2Book. ExamineArchive only asks whether a book is present, while
    // UnzipBook refuses this archive.
    writeArchive(path("in/two.zip"), {{"a.fb2", kBook}, {"b.fb2", kBook}});
    writeArchive(path("in/none.zip"), {{"a.txt", "t"}, {"fb2/", ""}});
    writeFile(path("in/text.zip"), "plain text");
    writeFile(path("in/empty.zip"), "");
    QByteArray cut = readFile(path("in/one.zip"));
    // Losing the last ten bytes cuts into the end-of-central-directory record that closes every
    // zip, so the archive cannot be read at all.
    cut.chop(10);
    writeFile(path("in/cut.zip"), cut);

    const struct
    {
        const char *name;
        ArchiveContent content;
    } cases[] = {
        {"in/one.zip", ArchiveContent::Fb2Book},      {"in/two.zip", ArchiveContent::Fb2Book},
        {"in/none.zip", ArchiveContent::NoFb2Book},   {"in/text.zip", ArchiveContent::Unreadable},
        {"in/empty.zip", ArchiveContent::Unreadable}, {"in/cut.zip", ArchiveContent::Unreadable},
        {"in/missing.zip", ArchiveContent::Unreadable}, {"in", ArchiveContent::Unreadable},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExamineArchive(path(c.name)), c.content) << c.name;
}

} // namespace
