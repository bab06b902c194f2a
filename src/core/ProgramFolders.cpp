/*
 * Decides the writable data folder and the folder of the shipped files from the executable's
 * folder, two environment overrides and the user's data folder. resolveProgramFolders only decides
 * and touches nothing but the disk checks, so it can be fed any paths; programFolders feeds it
 * this run's values and then creates the data folder.
 */
#include "core/ProgramFolders.h"

#include "core/UApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// cleanPath collapses ".." and drops a trailing slash, so the separator is added afterwards:
// "/opt/x/bin/../share/shelvista" becomes "/opt/x/share/shelvista/".
QString withSeparator(const QString &path)
{
    return TApp::AddTrailingBackslash(QDir::cleanPath(path));
}

// A folder counts as holding the shipped files when it has a Language subfolder. An empty path is
// refused first, since it would otherwise test "/Language" at the root.
bool holdsShippedFiles(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/Language")).isDir();
}

} // namespace

ProgramFolders resolveProgramFolders(const QString &exeDir, const QString &home, const QString &userDataDir,
                                     const QString &shared)
{
    ProgramFolders folders;
    if (!home.isEmpty())
        folders.data = withSeparator(home);
    else if (holdsShippedFiles(exeDir))
        folders.data = withSeparator(exeDir);
    else
        folders.data = withSeparator(userDataDir + QStringLiteral("/shelvista"));

    if (!shared.isEmpty()) {
        folders.shared = withSeparator(shared);
        return folders;
    }
    const QString installed = exeDir + QStringLiteral("/../share/shelvista");
    // The executable's folder is tried before share/shelvista beside bin/, so a build tree wins
    // over an installation.
    for (const QString &candidate : {exeDir, installed}) {
        if (holdsShippedFiles(candidate)) {
            folders.shared = withSeparator(candidate);
            return folders;
        }
    }
    // Neither candidate has a Language folder, so the shared files are looked for in the data
    // folder.
    folders.shared = folders.data;
    return folders;
}

ProgramFolders programFolders()
{
    const ProgramFolders folders =
        resolveProgramFolders(QCoreApplication::applicationDirPath(), qEnvironmentVariable("SHELVISTA_HOME"),
                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                              qEnvironmentVariable("SHELVISTA_SHARED"));
    QDir().mkpath(folders.data);
    return folders;
}
