// The working copies of the book being imported.
#include "import/TestArchives.h"
#include "import/WorkingFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
