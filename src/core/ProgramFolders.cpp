#include "core/ProgramFolders.h"

#include "core/UApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSeparator(const QString &path)
{
    return TApp::AddTrailingBackslash(QDir::cleanPath(path));
}

bool holdsShippedFiles(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/Language")).isDir();
}

} // namespace

ProgramFolders resolveProgramFolders(const QString &exeDir, const QString &home, const QString &userDataDir)
{
    ProgramFolders folders;
    if (!home.isEmpty())
        folders.data = withSeparator(home);
    else if (holdsShippedFiles(exeDir))
        folders.data = withSeparator(exeDir);
    else
        folders.data = withSeparator(userDataDir + QStringLiteral("/shelvista"));

    // A SHELVISTA_HOME start from a build tree keeps to the files of that home, so that a test's
    // folder is all it sees; an installed program always finds its share folder.
    const QString installed = exeDir + QStringLiteral("/../share/shelvista");
    const QString besideExe = home.isEmpty() ? exeDir : QString();
    for (const QString &candidate : {home, besideExe, installed}) {
        if (holdsShippedFiles(candidate)) {
            folders.shared = withSeparator(candidate);
            return folders;
        }
    }
    folders.shared = folders.data;
    return folders;
}

ProgramFolders programFolders()
{
    const ProgramFolders folders =
        resolveProgramFolders(QCoreApplication::applicationDirPath(), qEnvironmentVariable("SHELVISTA_HOME"),
                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QDir().mkpath(folders.data);
    return folders;
}
