/*
 * Tracks the book files an import staged under the mount point. StagingMark first clears what an
 * unfinished earlier import left, then takes the mark for its own run. StagingLeftBehind and
 * ForgetStagingLeftBehind test for and drop a mark that was left behind. ClearStagingLeftovers
 * settles each staged file against the BOOK rows within one read-only transaction.
 */
#include "database/StagingLeftovers.h"

#include "database/UBookQueries.h"
#include "platform/files/OwnerMark.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString StagingSuffix = QStringLiteral(".importing");

// The name of the import's mark under the mount point (its mark file bears OwnerMarkSuffix).
QString stagingMarkPath(const QString &MountPoint)
{
    return QDir(MountPoint).filePath(QStringLiteral(".shelvista-import"));
}

bool noMountPoint(const QString &MountPoint)
{
    // A blank or missing folder counts as no mount point; the functions here then do nothing.
    return MountPoint.trimmed().isEmpty() || !QDir(MountPoint).exists();
}

} // namespace

StagingMark::StagingMark(fb::Database &library, const QString &MountPoint)
{
    if (noMountPoint(MountPoint))
        return;
    if (StagingLeftBehind(MountPoint)) {
        // Clearing comes before forgetting. A run killed between the two still finds the mark, and
        // the next run clears again.
        ClearStagingLeftovers(library, MountPoint);
        ForgetStagingLeftBehind(MountPoint);
    }
    try {
        // The mark lives as long as this object; when it cannot be made, Mark stays null.
        Mark = std::make_unique<files::OwnerMark>(stagingMarkPath(MountPoint));
    } catch (const std::runtime_error &) {
        // Another import holds it, or the folder cannot be written: the staging tells.
    }
}

StagingMark::~StagingMark() = default;

bool StagingLeftBehind(const QString &MountPoint)
{
    return !noMountPoint(MountPoint) && files::leftBehind(stagingMarkPath(MountPoint));
}

void ForgetStagingLeftBehind(const QString &MountPoint)
{
    // Checked again so that a mark held by a running import is never removed.
    if (StagingLeftBehind(MountPoint))
        files::removeUnlessOwned(stagingMarkPath(MountPoint));
}

int ClearStagingLeftovers(fb::Database &library, const QString &MountPoint)
{
    const QDir mount(MountPoint);
    if (MountPoint.trimmed().isEmpty() || !mount.exists())
        return 0;
    int cleared = 0;
    try {
        fb::Transaction transaction(library, fb::Transaction::Isolation::ReadCommitted,
                                    fb::Transaction::Access::ReadOnly);
        transaction.start();
        fb::Statement query(library, transaction, StoredNameCountSql());

        // The pattern matches hidden files such as ".book.zip.importing" in every subfolder.
        QDirIterator staged(mount.path(), {QStringLiteral(".*") + StagingSuffix},
                            QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (staged.hasNext()) {
            const QFileInfo file = staged.nextFileInfo();
            const QString name = file.fileName();
            // Drops the leading dot and the suffix: ".book.zip.importing" gives "book.zip", while
            // "..importing" gives an empty name, which is skipped.
            const QString target = name.mid(1, name.size() - 1 - StagingSuffix.size());
            if (target.isEmpty())
                continue;
            const QString targetPath = file.dir().filePath(target);
            // Relative to the mount point, as BOOK rows name their files, e.g. "Author/book.zip".
            const QString stored = mount.relativeFilePath(targetPath);
            if (!StoredNameTaken(query, stored)) {
                cleared += QFile::remove(file.filePath()) ? 1 : 0;
            } else if (!QFileInfo(targetPath).exists() && !QFileInfo(targetPath).isSymLink()) {
                const bool moved = std::rename(QFile::encodeName(file.filePath()).constData(),
                                               QFile::encodeName(targetPath).constData())
                                   == 0;
                cleared += moved ? 1 : 0;
            }
        }
        // The transaction only read, so the commit just ends it.
        transaction.commit();
    } catch (const std::exception &) {
        // Only tidiness depends on it: the import goes on, and the next run tries again.
    }
    // Counts removals and moves alike, and 0 when the library could not be asked.
    return cleared;
}
