// A new file beside others of its name: the existing ones stay as they are.
#include "platform/files/Folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each call takes the first free name: the base name, then " (2)" and " (3)" before the extension.
// Earlier files keep their contents.
TEST(WriteNewFile, takesTheNextFreeNumberAndNeverWritesOverAFile)
{
    QTemporaryDir folder;
    const auto write = [&](const QByteArray &bytes) { return files::WriteNewFile(folder.path(), "Kept", ".rtf", bytes); };
    EXPECT_EQ(write("first"), folder.filePath("Kept.rtf"));
    EXPECT_EQ(write("second"), folder.filePath("Kept (2).rtf"));
    EXPECT_EQ(write("third"), folder.filePath("Kept (3).rtf"));
    EXPECT_EQ(files::ReadWholeFile(folder.filePath("Kept.rtf")), "first");
    EXPECT_EQ(files::ReadWholeFile(folder.filePath("Kept (2).rtf")), "second");
    EXPECT_EQ(files::ReadWholeFile(folder.filePath("Kept (3).rtf")), "third");
}

TEST(WriteNewFile, givesTheReasonAndLeavesNothingWhereTheFolderCannotTakeIt)
{
    QTemporaryDir folder;
    QString error;
    // A folder that does not exist gives an empty path and an error text, and nothing is created
    // in the parent folder.
    EXPECT_EQ(files::WriteNewFile(folder.filePath("missing"), "Kept", ".rtf", "text", &error), "");
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
