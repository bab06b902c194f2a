// An import run killed at any moment: when the library is opened again, the queue, the log and
// the library agree, and the next run imports every book once.
#include "ScannerFixture.h"

#include "database/UDMLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr int BookCount = 24;

class ImportKillTest : public ScannerFixture, public ::testing::WithParamInterface<int>
{
protected:
    ImportKillTest()
    {
        if (GetParam() == 1)
            useFileStorage(books.filePath("mount"));
        for (int i = 1; i <= BookCount; ++i)
            queue(writeBook(QStringLiteral("book%1.fb2").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Title%1").arg(i, 2, 10, QLatin1Char('0'))));
        releaseDatabases();
    }

    // Runs the import in a child process. With `killAfter`, the child is killed that many
    // microseconds after it reported its first file; otherwise it imports every file.
    void runChild(std::optional<unsigned long> killAfter)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(IMPORT_RUN_CHILD), {home.path(), QString::number(App->WorkMode), App->MountPoint});
        ASSERT_TRUE(child.waitForStarted(30000));
        QByteArray said;
        while (!said.contains("done\n") && !(killAfter && said.contains("counted\n")) && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        if (killAfter) {
            QThread::usleep(*killAfter);
            child.kill();
        }
        EXPECT_TRUE(child.waitForFinished(60000));
    }

    // Opens the library the way the import does (the journal of an interrupted run is reconciled)
    // and checks that queue, log and library agree. Returns the number of books in the library.
    int expectAgreement()
    {
        data();
        fb::Database library;
        library.attach(TDMLibrary::LibraryParams(this->library.path()));
        const Lines titles = lines(library, "SELECT BOOKNAME FROM BOOK ORDER BY BOOKNAME");
        const QSet<std::string> inLibrary(titles.begin(), titles.end());
        EXPECT_EQ(int(inLibrary.size()), int(titles.size())) << "no book twice";
        for (const std::string &row : lines(portal(), "SELECT FILENAME, FB2, CONVERT, "
                                                      "(SELECT COUNT(*) FROM ERRORS E WHERE E.FILENAME = F.FILENAME), "
                                                      "(SELECT COUNT(*) FROM ERRORS E WHERE E.FILENAME = F.FILENAME "
                                                      "AND E.FB2 = 0) FROM FOUNDED F")) {
            const QStringList parts = QString::fromStdString(row).split(u'|');
            const std::string title =
                (QStringLiteral("Title") + QFileInfo(parts[0]).completeBaseName().mid(4)).toStdString();
            SCOPED_TRACE(row);
            if (inLibrary.contains(title))
                EXPECT_EQ(parts.mid(1), QStringList({"0", "0", "1", "1"})) << "logged once as added";
            else
                EXPECT_EQ(parts.mid(1), QStringList({"6", "1", "0", "0"})) << "waiting, not logged";
        }
        EXPECT_EQ(lines(portal(), "SELECT COUNT(*) FROM IMPORT_PENDING"), Lines{"0"});
        if (App->WorkMode == 1) {
            for (const std::string &stored : lines(library, "SELECT FILENAME FROM BOOK"))
                EXPECT_TRUE(QFileInfo::exists(QDir(App->MountPoint).filePath(QString::fromStdString(stored))))
                    << stored;
            // A file staged for a book that never got in is gone with the opening.
            QDirIterator staged(App->MountPoint, {QStringLiteral(".*.importing")},
                                QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            EXPECT_FALSE(staged.hasNext()) << staged.next().toStdString();
        }
        library.detach();
        releaseDatabases();
        return int(titles.size());
    }
};

TEST_P(ImportKillTest, AfterAKillAtAnyMomentQueueLogAndLibraryAgree)
{
    // Killed after one file was reported, at moments spread over the work on the next one (a
    // file takes some tens of milliseconds), from its start to its report.
    for (unsigned long delay = 0; delay <= 60000; delay += 4000) {
        if (expectAgreement() == BookCount)
            break;
        runChild(delay);
    }
    runChild(std::nullopt);
    EXPECT_EQ(expectAgreement(), BookCount);
}

INSTANTIATE_TEST_SUITE_P(StorageModes, ImportKillTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "InTheDatabase" : "AsFiles"; });

} // namespace
