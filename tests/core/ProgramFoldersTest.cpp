#include "core/ProgramFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The folders of a build tree, an installation and a SHELVISTA_HOME start, laid out in a
// temporary folder.
class ProgramFoldersTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return root.path() + QLatin1Char('/') + relative; }
    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

    QTemporaryDir root;
};

TEST_F(ProgramFoldersTest, ABuildTreeKeepsEverythingBesideTheExecutable)
{
    makeFolder("build/bin/Language");
    const ProgramFolders folders = resolveProgramFolders(path("build/bin"), QString(), path("xdg"));
    EXPECT_EQ(folders.data, path("build/bin/"));
    EXPECT_EQ(folders.shared, path("build/bin/"));
}

TEST_F(ProgramFoldersTest, AnInstalledProgramWritesToTheUserDataFolderAndReadsFromShare)
{
    makeFolder("usr/bin");
    makeFolder("usr/share/shelvista/Language");
    const ProgramFolders folders = resolveProgramFolders(path("usr/bin"), QString(), path("xdg"));
    EXPECT_EQ(folders.data, path("xdg/shelvista/"));
    EXPECT_EQ(folders.shared, path("usr/share/shelvista/"));
}

TEST_F(ProgramFoldersTest, AHomeWithoutShippedFilesStillFindsThemInTheInstallation)
{
    makeFolder("usr/bin");
    makeFolder("usr/share/shelvista/Language");
    makeFolder("home");
    ProgramFolders folders = resolveProgramFolders(path("usr/bin"), path("home"), path("xdg"));
    EXPECT_EQ(folders.data, path("home/"));
    EXPECT_EQ(folders.shared, path("usr/share/shelvista/"));

    // Language files of its own in the home win.
    makeFolder("home/Language");
    folders = resolveProgramFolders(path("usr/bin"), path("home"), path("xdg"));
    EXPECT_EQ(folders.shared, path("home/"));
}
