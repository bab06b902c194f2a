// The working copies of the book being imported.
#include "import/TestArchives.h"
#include "import/WorkingFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testarchives::readFile;
using testarchives::writeFile;

class WorkingFilesTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(WorkingFilesTest, ACopyAndALinkCarryTheBytesAndEachNameOutlivesTheOther)
{
    writeFile(path("source.fb2"), "the book");
    ASSERT_TRUE(CopyWorkingFile(path("source.fb2"), path("tempbook.fb2")).copied());
    ASSERT_TRUE(LinkWorkingFile(path("tempbook.fb2"), path("named.fb2")));

    // The archive is made from the named copy, which goes afterwards; the working copy stays.
    EXPECT_EQ(readFile(path("named.fb2")), "the book");
    ASSERT_TRUE(QFile::remove(path("named.fb2")));
    EXPECT_EQ(readFile(path("tempbook.fb2")), "the book");
    ASSERT_TRUE(QFile::remove(path("source.fb2")));
    EXPECT_EQ(readFile(path("tempbook.fb2")), "the book") << "the working copy is no link to the source";
}

TEST_F(WorkingFilesTest, AFileAlreadyThereIsNeverReplaced)
{
    writeFile(path("source.fb2"), "new book");
    writeFile(path("old.fb2"), "old book");

    EXPECT_EQ(CopyWorkingFile(path("source.fb2"), path("old.fb2")).Result,
              CopyResult::Outcome::TargetExists);
    EXPECT_FALSE(LinkWorkingFile(path("source.fb2"), path("old.fb2")));
    EXPECT_EQ(readFile(path("old.fb2")), "old book");
    EXPECT_EQ(CopyWorkingFile(path("missing.fb2"), path("copy.fb2")).Result,
              CopyResult::Outcome::CannotRead);
    EXPECT_FALSE(QFile::exists(path("copy.fb2")));
}

// A source rewritten at its own size while it is copied gives as many bytes as its size: its time
// of change tells, and the copy is not taken. Another writer rewrites the source over and over
// (other bytes and another time of change each time) while it is copied; should a copy run whole
// between two rewrites, it is tried again.
TEST_F(WorkingFilesTest, ASourceRewrittenAtItsOwnSizeWhileItIsCopiedIsNotTaken)
{
    const QString source = path("source.fb2");
    writeFile(source, QByteArray(16 * 1024 * 1024, 'a'));
    std::atomic<bool> stop = false;
    std::atomic<bool> writerEnded = false;
    std::atomic<int> rewrites = 0;
    std::thread writer([&] {
        const int handle = ::open(QFile::encodeName(source).constData(), O_WRONLY | O_CLOEXEC);
        for (char fill = 'b'; handle >= 0 && !stop; fill = fill == 'z' ? 'b' : char(fill + 1)) {
            const std::string page(4096, fill);
            const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000 + rewrites, 0}};
            if (::pwrite(handle, page.data(), page.size(), 0) != ssize_t(page.size()) || ::futimens(handle, times) != 0)
                break;
            ++rewrites;
        }
        if (handle >= 0)
            ::close(handle);
        writerEnded = true;
    });
    CopyResult result;
    for (int tries = 0; tries < 20 && result.Result != CopyResult::Outcome::SourceChanged; ++tries) {
        QFile::remove(path("copy.fb2"));
        const int before = rewrites;
        while (rewrites == before && !writerEnded)
            std::this_thread::yield();
        result = CopyWorkingFile(source, path("copy.fb2"));
    }
    stop = true;
    writer.join();
    ASSERT_GT(rewrites, 0) << "the source was never rewritten";
    EXPECT_EQ(result.Result, CopyResult::Outcome::SourceChanged);
    EXPECT_FALSE(QFile::exists(path("copy.fb2")));
}

} // namespace
