/*
 * Tests resolveProgramFolders, which takes the executable's folder, an optional home, the user
 * data folder and an optional shared folder, and returns a writable data folder and a shared
 * folder, each with a trailing slash. A Language folder beside the executable marks a build tree.
 * A share/shelvista/Language folder beside the prefix marks an installation. A home decides only
 * the data folder.
 */
#include "core/ProgramFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The folders of a build tree, an installation and a SHELVISTA_HOME start, laid out in a
// temporary folder.
class ProgramFoldersTest : public ::testing::Test
{
protected:
    // Joined with '/' and no normalisation, so expected and resolved paths compare as plain
    // strings.
    QString path(const QString &relative) const { return root.path() + QLatin1Char('/') + relative; }
    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

    QTemporaryDir root;
};

TEST_F(ProgramFoldersTest, ABuildTreeKeepsEverythingBesideTheExecutable)
{
    makeFolder("build/bin/Language");
    // With Language beside the executable, both folders are the executable's own.
    const ProgramFolders folders = resolveProgramFolders(path("build/bin"), QString(), path("xdg"), QString());
    EXPECT_EQ(folders.data, path("build/bin/"));
    EXPECT_EQ(folders.shared, path("build/bin/"));
}

TEST_F(ProgramFoldersTest, AnInstalledProgramWritesToTheUserDataFolderAndReadsFromShare)
{
    makeFolder("usr/bin");
    makeFolder("usr/share/shelvista/Language");
    const ProgramFolders folders = resolveProgramFolders(path("usr/bin"), QString(), path("xdg"), QString());
    // Nothing beside the executable, so data goes to shelvista under the user data folder, and
    // shipped files are read from share.
    EXPECT_EQ(folders.data, path("xdg/shelvista/"));
    EXPECT_EQ(folders.shared, path("usr/share/shelvista/"));
}

TEST_F(ProgramFoldersTest, AHomeTakesTheWritableFilesAndTheShippedOnesStayWhereTheyAre)
{
    makeFolder("build/bin/Language");
    makeFolder("usr/bin");
    makeFolder("usr/share/shelvista/Language");
    makeFolder("home/Language");
    struct Case {
        const char *exeDir;
        const char *shared;
    } cases[] = {{"build/bin", "build/bin/"}, {"usr/bin", "usr/share/shelvista/"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exeDir);
        // The home replaces only the data folder; the shared folder is still found by layout,
        // whichever layout the executable is in.
        const ProgramFolders folders = resolveProgramFolders(path(c.exeDir), path("home"), path("xdg"), QString());
        EXPECT_EQ(folders.data, path("home/"));
        EXPECT_EQ(folders.shared, path(c.shared));
    }
}

TEST_F(ProgramFoldersTest, ASharedFolderNamedForTheRunIsUsedAsItIs)
{
    makeFolder("build/bin/Language");
    makeFolder("own");
    // A named shared folder wins over the Language folder beside the executable, and the home
    // still takes the data.
    const ProgramFolders folders = resolveProgramFolders(path("build/bin"), path("home"), path("xdg"), path("own"));
    EXPECT_EQ(folders.data, path("home/"));
    EXPECT_EQ(folders.shared, path("own/"));
}
