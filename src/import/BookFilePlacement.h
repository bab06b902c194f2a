#pragma once
// The library file of an imported book in storage mode 1, placed so that the library and its
// files agree whatever fails: the archive is written beside its place under a temporary name
// while the rows are written, moved onto its place only once the rows are committed, and the
// files the rows no longer name are deleted only then. Without a commit the written file and
// the folders made for it go again, and nothing that was there before is touched.
#include <QString>
#include <QStringList>

#include <functional>

// The absolute, cleaned path of `relative` ("/" or "\" between its parts) inside `root`, or an
// empty text when it would lie outside root or on root itself.
QString PathInsideFolder(const QString &root, const QString &relative);

// The first of FileName, "name_2.ext", "name_3.ext" ... in Folder under the mount point that no
// other book names (`namedByOther` is given the stored name, Folder + "/" + candidate) and no file
// occupies; the file of `own` (a stored name, "/" or "\" between its parts: the book's present or
// replaced file) counts as free. A stored book is never overwritten by another. Throws
// std::runtime_error when no number up to 100 000 is free.
QString FreeStoredFileName(const QString &MountPoint, const QString &Folder, const QString &FileName,
                           const QString &own, const std::function<bool(const QString &stored)> &namedByOther);

class TBookFilePlacement
{
public:
    TBookFilePlacement() = default;
    // Discards what was staged and not completed.
    ~TBookFilePlacement();
    TBookFilePlacement(const TBookFilePlacement &) = delete;
    TBookFilePlacement &operator=(const TBookFilePlacement &) = delete;

    // Gives the archive the name of MountPoint/Folder/FileName's temporary twin (a hard link, or a
    // copy across file systems), making the missing folders. The archive must not be written to
    // afterwards. Throws std::runtime_error when the path leaves the mount point (also
    // through a symbolic link) or the file cannot be written.
    void Stage(const QString &MountPoint, const QString &Folder, const QString &FileName,
               const QString &ArchivePath);
    // A file under the mount point (its path relative to it, as BOOK.FILENAME keeps it) to delete
    // after the commit. A path outside the mount point, or the staged book's own place, is
    // ignored.
    void DeleteAfterCommit(const QString &MountPoint, const QString &StoredFileName);
    // After the commit: moves the staged file onto its place, replacing a file there, then deletes
    // the files marked for deletion. Throws std::runtime_error when the move fails; the staged
    // file is then gone and nothing else was changed.
    void Complete();
    // After a rollback: removes the staged file and the folders Stage made.
    void Discard() noexcept;

    bool HasStaged() const { return !Staged.isEmpty(); }
    // The staged book's final place.
    QString TargetPath() const { return Target; }

private:
    void Clear();

    QString Target;
    // The target with its folders resolved, to know it under another spelling.
    QString RealTarget;
    QString Staged;
    // Folders that Stage made, deepest first.
    QStringList MadeFolders;
    QStringList ToDelete;
};
