/*
 * Tests ZipFile, which packs one file into an archive, and reads the result back two ways. The
 * testarchives reader reports each entry's name, method and bytes, and UnzipBook checks the book
 * and its time. The cases cover the deflate method and bare entry name, empty, incompressible and
 * large content, a non-ASCII name, and replacing an old archive. They also cover a failure keeping
 * everything as it was, the move flag, and many threads in fresh processes packing their first
 * archives at once.
 */
#include "import/TestArchives.h"
#include "fb2/UZipUnzip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using namespace testarchives;

// The text is 53 bytes repeated 200 times plus a 21-byte close, 10621 bytes in all. It deflates
// well, and 400 copies of it make the large case.
const QByteArray kBook = QByteArray("<FictionBook><body><p>Lorem ipsum dolor sit amet.</p>")
                             .repeated(200)
                         + "</body></FictionBook>";

class ZipFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return root.filePath(name); }
    QStringList rootContents() const
    {
        // Hidden entries are listed too, so a temporary file left beside the archive would show.
        return QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir root;
};

TEST_F(ZipFileTest, PacksTheFileDeflatedUnderItsBareNameAndMovesIt)
{
    const QString source = path("War and Peace.fb2");
    writeFile(source, kBook);
    const QDateTime modified(QDate(2020, 4, 5), QTime(10, 20, 30));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    EXPECT_TRUE(ZipFile(path("War and Peace.zip"), source, true));

    EXPECT_EQ(rootContents(), QStringList({"War and Peace.zip"})) << "source moved, no temporaries";
    const std::vector<StoredEntry> entries = readArchive(path("War and Peace.zip"));
    ASSERT_EQ(entries.size(), 1u);
    // The entry carries the bare file name without any folder part, even though the source was
    // given as a full path.
    EXPECT_EQ(entries[0].name, "War and Peace.fb2");
    EXPECT_EQ(entries[0].method, ZIP_CM_DEFLATE);
    EXPECT_EQ(entries[0].data, kBook);

    QDir(root.path()).mkdir("out");
    QDateTime fileDate;
    EXPECT_TRUE(UnzipBook(path("War and Peace.zip"), path("out"), fileDate));
    EXPECT_EQ(fileDate, modified) << "the entry carries the file's time";
    EXPECT_EQ(readFile(path("out/tempbook.fb2")), kBook);
}

// The sizes and checksum in the headers must match the deflated bytes whatever they hold: an empty
// file, bytes that do not shrink, and a book larger than any buffer on the way.
TEST_F(ZipFileTest, FilesOfAnySizeReadBackByteForByte)
{
    // These are pseudo-random bytes from a linear congruential generator with a fixed seed, taking
    // the top byte of each state. The bytes are the same on every run and do not shrink when
    // deflated.
    QByteArray noise(300 * 1024, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"incompressible", noise},
        {"large", kBook.repeated(400)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("book.fb2"), c.data);
        // The names are reused each round. ZipFile replaces book.zip, and with move true it takes
        // book.fb2 away, so writeFile makes it again.
        ASSERT_TRUE(ZipFile(path("book.zip"), path("book.fb2"), true));
        const std::vector<StoredEntry> entries = readArchive(path("book.zip"));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].data, c.data);
        QDir(root.path()).mkpath("out");
        QDateTime fileDate;
        EXPECT_TRUE(UnzipBook(path("book.zip"), path("out"), fileDate));
        EXPECT_EQ(readFile(path("out/tempbook.fb2")), c.data);
    }
}

TEST_F(ZipFileTest, ANonAsciiNameIsStoredAsFlaggedUtf8)
{
    const QString name = QStringLiteral(u"Война и мир.fb2");
    writeFile(path(name), kBook);

    EXPECT_TRUE(ZipFile(path("book.zip"), path(name), true));

    const std::vector<StoredEntry> entries = readArchive(path("book.zip"));
    ASSERT_EQ(entries.size(), 1u);
    // strictName is the name decoded as the format's UTF-8 flag directs, so it matches only if
    // that flag was set.
    EXPECT_EQ(entries[0].strictName, name) << "a reader that follows the format decodes it";
}

TEST_F(ZipFileTest, ReplacesAnExistingArchiveInsteadOfAddingToIt)
{
    writeArchive(path("book.zip"), {{"old.fb2", "old"}, {"other.txt", "other"}});
    writeFile(path("new.fb2"), kBook);

    EXPECT_TRUE(ZipFile(path("book.zip"), path("new.fb2"), true));

    const std::vector<StoredEntry> entries = readArchive(path("book.zip"));
    // The old archive's two entries are gone, so the archive was written anew and not added to.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "new.fb2");
}

TEST_F(ZipFileTest, AFailureKeepsTheSourceAndTheOldArchive)
{
    writeFile(path("book.fb2"), kBook);
    // The target folder does not exist, so the call fails, and the source and the root stay
    // exactly as they were.
    EXPECT_FALSE(ZipFile(path("missing/book.zip"), path("book.fb2"), true));
    EXPECT_EQ(readFile(path("book.fb2")), kBook);
    EXPECT_EQ(rootContents(), QStringList({"book.fb2"}));

    writeArchive(path("old.zip"), {{"old.fb2", "old"}});
    const QByteArray old = readFile(path("old.zip"));
    // The source is missing, so the old archive stays byte for byte and no temporary file is left
    // beside it.
    EXPECT_FALSE(ZipFile(path("old.zip"), path("missing.fb2"), true));
    EXPECT_EQ(readFile(path("old.zip")), old);
    EXPECT_EQ(rootContents(), QStringList({"book.fb2", "old.zip"}));
}

TEST_F(ZipFileTest, WithoutMoveTheSourceStays)
{
    writeFile(path("book.fb2"), kBook);

    // With move false the source is left in place next to the new archive.
    EXPECT_TRUE(ZipFile(path("book.zip"), path("book.fb2"), false));

    EXPECT_EQ(readFile(path("book.fb2")), kBook);
    ASSERT_EQ(readArchive(path("book.zip")).size(), 1u);
}

} // namespace

namespace {

// libzip 1.7 fills two static values without a lock on a process's first archive, so this is seen
// only in fresh processes: each one starts sixteen threads on their first archives at the same
// moment (and makes the moment between the two values long, see ZipFirstOpenChild.cpp).
TEST(ZipFileThreads, ThreadsPackingTheFirstArchivesOfAProcessAtOnceAllSucceed)
{
    // Each child process must write all 16 archives, since its exit code counts the archives it
    // could not write.
    constexpr int Processes = 5;
    for (int run = 0; run < Processes; ++run) {
        QTemporaryDir folder;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The child runs from the ZIP_FIRST_OPEN_CHILD path, and its only argument is an empty
        // folder of its own.
        child.start(QStringLiteral(ZIP_FIRST_OPEN_CHILD), {folder.path()});
        ASSERT_TRUE(child.waitForFinished(60000)) << run;
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << run;
        ASSERT_EQ(child.exitCode(), 0) << "archives not written in process " << run;
        // 16 matches the thread count of the child, one archive per thread.
        EXPECT_EQ(QDir(folder.path()).entryList({"*.zip"}, QDir::Files).size(), 16);
    }
}

} // namespace
