#include "import/BookFilePlacement.h"

#include "import/WorkingFiles.h"
#include "platform/files/Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace {

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isBelow(const QString &folder, const QString &path)
{
    return !folder.isEmpty() && path.startsWith(folder + u'/') && path.size() > folder.size() + 1;
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The folders of `folder` that do not exist yet, deepest first.
QStringList missingFolders(const QString &folder)
{
    QStringList missing;
    for (QString level = folder; !QFileInfo::exists(level);) {
        missing.append(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    return missing;
}

} // namespace

QString PathInsideFolder(const QString &root, const QString &relative)
{
    if (root.trimmed().isEmpty())
        return {};
    const QString base = cleanAbsolute(root);
    QString tail = relative;
    tail.replace(u'\\', u'/');
    const QString path = QDir::cleanPath(base + u'/' + tail);
    return isBelow(base, path) ? path : QString();
}

TBookFilePlacement::~TBookFilePlacement()
{
    Discard();
}

void TBookFilePlacement::Stage(const QString &MountPoint, const QString &Folder,
                               const QString &FileName, const QString &ArchivePath)
{
    Discard();
    const QString target = PathInsideFolder(MountPoint, Folder + u'/' + FileName);
    if (target.isEmpty() || FileName.contains(u'/') || FileName.contains(u'\\'))
        fail(QStringLiteral("The book's place \"%1/%2\" is not inside the mount point \"%3\"")
                 .arg(Folder, FileName, MountPoint));
    const QString folder = QFileInfo(target).path();
    const QStringList made = missingFolders(folder);
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("The folder \"%1\" cannot be made").arg(folder));
    MadeFolders = made;
    // The names are sanitised, but a symbolic link among the folders could still lead out.
    const QString realRoot = QFileInfo(MountPoint).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (!isBelow(realRoot, realFolder)) {
        Discard();
        fail(QStringLiteral("The folder \"%1\" leads out of the mount point \"%2\"").arg(folder, MountPoint));
    }
    if (QFileInfo(target).isDir()) {
        Discard();
        fail(QStringLiteral("A folder stands at the book's place \"%1\"").arg(target));
    }
    Target = target;
    RealTarget = realFolder + u'/' + FileName;
    const QString staged = folder + QStringLiteral("/.") + FileName + QStringLiteral(".importing");
    QFile::remove(staged);
    Staged = staged;
    // The archive is complete and nobody writes to it again: a second name for it is as good
    // as a copy and costs no new file (a copy where the mount point is on another disk).
    if (!LinkWorkingFile(ArchivePath, staged)) {
        Discard();
        fail(QStringLiteral("The book cannot be written to \"%1\"").arg(folder));
    }
}

void TBookFilePlacement::DeleteAfterCommit(const QString &MountPoint, const QString &StoredFileName)
{
    const QString path = PathInsideFolder(MountPoint, StoredFileName);
    if (path.isEmpty())
        return;
    // The folder is resolved, not the file: a link is deleted as a link, never what it points to.
    const QString realRoot = QFileInfo(MountPoint).canonicalFilePath();
    const QString realFolder = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
    if (realFolder != realRoot && !isBelow(realRoot, realFolder))
        return;
    const QString real = realFolder + u'/' + QFileInfo(path).fileName();
    if (real == RealTarget)
        return;
    ToDelete.append(real);
}

void TBookFilePlacement::Complete()
{
    if (!Staged.isEmpty()) {
        // rename() replaces the file at the target in one step: readers see the old book or the
        // new one, never a missing or half-written file.
        if (std::rename(QFile::encodeName(Staged).constData(), QFile::encodeName(Target).constData()) != 0) {
            const QString target = Target;
            Discard();
            fail(QStringLiteral("The book cannot be moved onto \"%1\"").arg(target));
        }
    }
    for (const QString &path : std::as_const(ToDelete))
        QFile::remove(path);
    Clear();
}

void TBookFilePlacement::Discard() noexcept
{
    if (!Staged.isEmpty())
        QFile::remove(Staged);
    for (const QString &folder : std::as_const(MadeFolders))
        QDir().rmdir(folder);
    Clear();
}

void TBookFilePlacement::Clear()
{
    Target.clear();
    RealTarget.clear();
    Staged.clear();
    MadeFolders.clear();
    ToDelete.clear();
}

QString FreeStoredFileName(const QString &MountPoint, const QString &Folder, const QString &FileName,
                           const QString &own, const std::function<bool(const QString &stored)> &namedByOther)
{
    // Without a mount point no file takes a name; the placement refuses the place.
    if (MountPoint.trimmed().isEmpty())
        return FileName;
    const auto slashed = [](QString path) { return path.replace(u'\\', u'/'); };
    const qsizetype dot = FileName.lastIndexOf(u'.');
    const qsizetype end = dot < 0 ? FileName.size() : dot;
    constexpr int MaxNumber = 100000;
    for (int number = 1; number <= MaxNumber; ++number) {
        const QString candidate =
            number < 2 ? FileName : FileName.left(end) + u'_' + QString::number(number) + FileName.mid(end);
        const QString stored = Folder + u'/' + candidate;
        if (namedByOther(stored))
            continue;
        // A place that leads out of the mount point through a link is taken, too.
        const QString path = files::PathInside(MountPoint, stored);
        const QFileInfo there(path);
        const bool occupied = path.isEmpty() || there.exists() || there.isSymLink();
        if (!occupied || (!own.isEmpty() && slashed(stored) == slashed(own)))
            return candidate;
    }
    throw std::runtime_error("No free name for the book's file");
}
