// Book files under the mount point: paths stay inside it, and a file appears only when completed.
#include "import/BookFilePlacement.h"
#include "import/TestArchives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "../mount2" is refused although its text begins with the root's, so the check works by path
// parts; an empty or "." path names the root itself and is refused too.
TEST(PathInsideFolder, KeepsPathsInsideTheFolder)
{
    const QString root = QStringLiteral("/library/mount");
    const struct
    {
        const char *relative;
        const char *expected;
    } cases[] = {
        {"author/book.zip", "/library/mount/author/book.zip"},
        {"author\\book.zip", "/library/mount/author/book.zip"},
        {"./author//book.zip", "/library/mount/author/book.zip"},
        {"author/../other/book.zip", "/library/mount/other/book.zip"},
        {"../book.zip", ""},
        {"author/../../book.zip", ""},
        {"..\\..\\etc\\passwd", ""},
        {"../mount2/book.zip", ""},
        {"", ""},
        {".", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(PathInsideFolder(root, c.relative), c.expected);
    }
    // With no root nothing is inside, so the result is empty.
    EXPECT_EQ(PathInsideFolder("", "book.zip"), "");
}

class Placement : public ::testing::Test
{
protected:
    // The new archive lives in a folder of its own, apart from the mount point.
    Placement()
    {
        archive = work.filePath("book.zip");
        testarchives::writeFile(archive, "new book");
    }

    QString mountPath(const QString &name) const { return mount.filePath(name); }

    QTemporaryDir work;
    QTemporaryDir mount;
    QString archive;
};

// Stage and DeleteAfterCommit change nothing visible; only Complete places the file and deletes
// the old one.
TEST_F(Placement, FileAppearsOnlyWhenCompleted)
{
    testarchives::writeFile(mountPath("old.zip"), "old book");
    TBookFilePlacement placement;
    placement.Stage(mount.path(), "author", "book.zip", archive);
    placement.DeleteAfterCommit(mount.path(), "old.zip");

    EXPECT_FALSE(QFile::exists(mountPath("author/book.zip")));
    EXPECT_TRUE(QFile::exists(mountPath("old.zip")));

    placement.Complete();

    EXPECT_EQ(testarchives::readFile(mountPath("author/book.zip")), "new book");
    EXPECT_FALSE(QFile::exists(mountPath("old.zip")));
    // Hidden entries are counted too, so no staging file may remain beside the placed book.
    EXPECT_EQ(QDir(mountPath("author")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"book.zip"});
}

// A placement dropped without Complete removes what it staged, including the folders "new/deeper"
// it would have made, and leaves the existing file's content.
TEST_F(Placement, DiscardLeavesTheFolderAsItWas)
{
    QDir(mount.path()).mkpath("kept");
    testarchives::writeFile(mountPath("kept/book.zip"), "old book");
    {
        TBookFilePlacement placement;
        placement.Stage(mount.path(), "kept", "book.zip", archive);
        placement.Stage(mount.path(), "new/deeper", "book.zip", archive);
        // Destroyed without Complete: discarded.
    }
    EXPECT_EQ(QDir(mount.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"kept"});
    EXPECT_EQ(QDir(mountPath("kept")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"book.zip"});
    EXPECT_EQ(testarchives::readFile(mountPath("kept/book.zip")), "old book");
}

TEST_F(Placement, LinksOutOfTheMountPointAreRefused)
{
    QTemporaryDir outside;
    testarchives::writeFile(outside.filePath("victim.zip"), "keep me");
    // A link to a folder outside and a link to a file outside, both placed inside the mount point.
    ASSERT_TRUE(QFile::link(outside.path(), mountPath("escape")));
    ASSERT_TRUE(QFile::link(outside.filePath("victim.zip"), mountPath("victim-link.zip")));

    TBookFilePlacement placement;
    // Staging through the link, into "..", or under a name holding "..", each throws.
    EXPECT_THROW(placement.Stage(mount.path(), "escape", "book.zip", archive), std::runtime_error);
    EXPECT_THROW(placement.Stage(mount.path(), "..", "book.zip", archive), std::runtime_error);
    EXPECT_THROW(placement.Stage(mount.path(), "author", "../book.zip", archive), std::runtime_error);
    // Nothing appeared in the outside folder.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{"victim.zip"});

    placement.Stage(mount.path(), "author", "book.zip", archive);
    // Deletions that leave the mount point are accepted here, yet must not touch the outside file
    // on Complete.
    placement.DeleteAfterCommit(mount.path(), "escape/victim.zip");
    placement.DeleteAfterCommit(mount.path(), "../victim.zip");
    // A link is removed as a link, never what it points to.
    placement.DeleteAfterCommit(mount.path(), "victim-link.zip");
    placement.Complete();

    EXPECT_EQ(testarchives::readFile(outside.filePath("victim.zip")), "keep me");
    // The link itself is gone, while its target keeps its content.
    EXPECT_FALSE(QFileInfo(mountPath("victim-link.zip")).isSymLink());
}

} // namespace
