// The folder search that fills the found-files queue.
#include "ScannerFixture.h"
#include "TestArchives.h"

#include "import/FolderScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class FolderScanTest : public ScannerFixture
{
protected:
    // root: two FB2 files (one in capitals), an archive with an FB2 entry and one without, a
    // text file, a link to one of the books, a dangling link and a fifo named like books, a
    // folder named like a book, a link to a folder of books elsewhere, and a subfolder with a
    // book and a link back up to root.
    void SetUp() override
    {
        writeBook("a.fb2", "Alpha");
        writeBook("B.FB2", "Beta");
        writeZip("with.zip", {"inner/book.fb2"});
        writeZip("without.zip", {"readme.txt"});
        writeBytes("notes.txt", "not a book");
        ASSERT_TRUE(QFile::link(bookPath("a.fb2"), bookPath("alias.fb2")));
        ASSERT_TRUE(QFile::link(bookPath("gone.fb2"), bookPath("dangling.fb2")));
        ASSERT_EQ(mkfifo(QFile::encodeName(bookPath("pipe.fb2")).constData(), 0600), 0);
        ASSERT_TRUE(QDir(books.path()).mkpath("folder.fb2"));
        ASSERT_TRUE(QDir(books.path()).mkpath("sub"));
        writeBook("sub/c.fb2", "Gamma");
        ASSERT_TRUE(QFile::link(books.path(), bookPath("sub/up")));
        testarchives::writeFile(elsewhere.filePath("far.fb2"), fb2Book("Far"));
        ASSERT_TRUE(QFile::link(elsewhere.path(), bookPath("elsewhere")));
    }

    QStringList queuedNames()
    {
        QStringList names;
        for (const std::string &line : founded())
            names << QString::fromStdString(line);
        names.sort();
        return names;
    }

    // "path|6|1" for each name, sorted as queuedNames() is.
    QStringList waiting(const QStringList &names, int tick = 1)
    {
        QStringList rows;
        for (const QString &name : names)
            rows << QFileInfo(bookPath(name)).canonicalFilePath() + QStringLiteral("|6|%1").arg(tick);
        rows.sort();
        return rows;
    }

    void search(bool subfolders, bool tick = true)
    {
        TFolderScan scan(data());
        scan.Search(books.path(), subfolders, tick);
    }

    QTemporaryDir elsewhere;
};

TEST_F(FolderScanTest, QueuesEveryRegularBookFileOnceByItsRealPath)
{
    search(true);
    EXPECT_EQ(queuedNames(), waiting({"a.fb2", "B.FB2", "with.zip", "sub/c.fb2"}));
    EXPECT_EQ(data().Counters.FoundCount, 4);
    EXPECT_EQ(data().Counters.FoundTotal, 4);
    EXPECT_EQ(scalar(portal(), "SELECT COUNT(*) FROM FOUNDED WHERE DATEFOUND IS NULL").toInt(), 0);

    // A second search finds everything queued already.
    search(true);
    EXPECT_EQ(founded().size(), 4u);
    EXPECT_EQ(data().Counters.FoundCount, 4);
    EXPECT_EQ(data().Counters.FoundTotal, 4);
}

TEST_F(FolderScanTest, AFolderReachedThroughALinkOrADetourQueuesItsFilesByTheirRealPaths)
{
    ASSERT_TRUE(QFile::link(bookPath("sub"), elsewhere.filePath("shelf")));
    for (const QString &start : {elsewhere.filePath("shelf"), bookPath("sub") + "/../sub/"}) {
        SCOPED_TRACE(start.toStdString());
        portal().executeImmediate("DELETE FROM FOUNDED");
        data().Tfound.close();
        TFolderScan scan(data());
        scan.Search(start, false, true);
        EXPECT_EQ(queuedNames(), waiting({"sub/c.fb2"}));
    }
}

TEST_F(FolderScanTest, WithoutSubfoldersStaysInTheFolderAndQueuesUntickedWhenAsked)
{
    search(false, false);
    EXPECT_EQ(queuedNames(), waiting({"a.fb2", "B.FB2", "with.zip"}, 0));

    // Taking the subfolders in later adds only what the first search could not see.
    search(true);
    QStringList expected = waiting({"a.fb2", "B.FB2", "with.zip"}, 0) + waiting({"sub/c.fb2"});
    expected.sort();
    EXPECT_EQ(queuedNames(), expected);
}

TEST_F(FolderScanTest, AFileQueuedUnderAnotherPathIsNotQueuedAgain)
{
    // Queued by an earlier search through the link in "sub".
    queue(books.path() + "/sub/up/a.fb2");
    search(true);
    EXPECT_EQ(founded().size(), 4u);
    EXPECT_EQ(data().Counters.FoundCount, 4);
    EXPECT_EQ(data().Counters.FoundTotal, 3);
}

TEST_F(FolderScanTest, StopEndsEveryLevelOfTheWalk)
{
    ASSERT_TRUE(QDir(books.path()).mkpath("sub/deeper/deepest"));
    writeBook("sub/deeper/d.fb2", "Delta");
    writeBook("sub/deeper/deepest/e.fb2", "Epsilon");
    TFolderScan scan(data());
    scan.OnQueued = [this](const QString &) { data().Counters.StopRequested = true; };
    scan.Search(books.path(), true, true);
    EXPECT_EQ(founded().size(), 1u);
}

TEST_F(FolderScanTest, AFileWhosePathTheQueueCannotHoldIsLoggedOnceWithItsWholePath)
{
    // Folders down to a path of 1 010 characters, holding a book whose path has the 1 024 that
    // the queue holds and one whose path has a character more.
    QTemporaryDir deep;
    QString folder = QFileInfo(deep.path()).canonicalFilePath();
    while (folder.size() < 800)
        folder += u'/' + QString(199, u'd');
    folder += u'/' + QString(1010 - folder.size() - 1, u'e');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fits = folder + QStringLiteral("/xxxxxxxxx.fb2");
    const QString tooLong = folder + QStringLiteral("/xxxxxxxxxx.fb2");
    ASSERT_EQ(fits.size(), 1024);
    testarchives::writeFile(fits, fb2Book("Fits"));
    testarchives::writeFile(tooLong, fb2Book("Too long"));

    data().tErrors.open(); // the log window's list
    for (int search = 1; search <= 2; ++search) {
        SCOPED_TRACE(search);
        TFolderScan scan(data());
        scan.Search(deep.path(), true, true);

        EXPECT_EQ(founded(), Lines{fits.toStdString() + "|6|1"});
        EXPECT_EQ(lines(portal(), "SELECT FB2, CONVERT, ERRDESCRIPT, ERRDETAIL FROM ERRORS"),
                  Lines{"5|0|Error updating database: The path is longer than 1024 characters|"
                        + tooLong.toStdString() + "\r\n"});
        // The file's name as far as the column holds it: its beginning, "…" and its end.
        const QString shown = scalar(portal(), "SELECT FILENAME FROM ERRORS").toString();
        EXPECT_EQ(shown.size(), 1024);
        EXPECT_TRUE(shown.startsWith(tooLong.left(100))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026)));
        EXPECT_TRUE(shown.endsWith(tooLong.right(500)));
        EXPECT_EQ(data().Counters.count(irDatabaseError), 1);
        data().tErrors.fetchAll();
        EXPECT_EQ(data().tErrors.recordCount(), 1);
    }
}

TEST_F(FolderScanTest, AnEmptyFolderNameSearchesNothing)
{
    TFolderScan scan(data());
    scan.Search(QString(), true, true);
    EXPECT_TRUE(founded().empty());
}

} // namespace
