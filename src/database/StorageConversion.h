#pragma once
// Moving a library's books between its two storage modes: inside the database (mode 0, each
// book's ZIP archive in BOOK.TEXT) and as files under a mount point (mode 1, BOOK.FILENAME
// relative to it). No step loses a book: a book's content is cleared, or its file deleted, only
// once every copy is written and the new mode is committed, so a conversion that stops anywhere
// leaves every book readable in the mode the library names, and running it again completes it.
#include "platform/fb/ConnectParams.h"

#include <QObject>
#include <QString>
#include <QStringList>

struct StorageConversionParams
{
    enum class Direction { ToFiles, ToDatabase };
    Direction direction = Direction::ToFiles;
    // The library to convert; the conversion works on a connection of its own.
    fb::ConnectParams library;
    // ToFiles: the folder the files go to (made when missing). ToDatabase, and ToFiles on a
    // library already in files: the folder the library's files are under when VERINFO names none.
    QString MountPoint;
    // ToFiles: the books' content is cleared from the database once the conversion is done.
    bool EmptyField = false;
    // ToDatabase: the book files are deleted once the conversion is done, with the folders that
    // this leaves empty.
    bool DeleteSources = false;
    // How the files are named (the NameMode and Translit settings).
    QString NameMode;
    bool Translit = false;
};

struct StorageConversionResult
{
    // The library's storage record names the new mode and mount point.
    bool Completed = false;
    // Why the conversion stopped; empty when it completed.
    QString Error;
    int Books = 0;
    // ToDatabase: the stored names of the books whose file was missing; their content was kept.
    QStringList Missing;
    // The library already was in the mode asked for: its mode was left as it is, and only the
    // second copies below went.
    bool Unchanged = false;
    // Unchanged with EmptyField: the books whose content was cleared, their file holding exactly
    // the same bytes. Unchanged with DeleteSources: the book files deleted, their book's content
    // holding exactly the same bytes. Kept: the books whose second copy stayed, the copy in the
    // library's mode being missing or different.
    int Emptied = 0;
    int Deleted = 0;
    int Kept = 0;
    // An import run or another conversion was working on the library: nothing was changed.
    bool Busy = false;
    // The login may not write the library (Error says so): nothing was changed.
    bool NotWritable = false;
    // What the library's storage record names now.
    int Mode = 0;
    QString MountPoint;
};

class TStorageConversion : public QObject
{
    Q_OBJECT
public:
    explicit TStorageConversion(StorageConversionParams params);

    // Converts every book, one by one in book order, committing every few books; then records the
    // new mode and mount point in VERINFO; then empties the contents or deletes the files when
    // asked. The library's lock (database::LibraryLock) is held throughout: while an import run
    // or another conversion holds it, nothing is done (Busy). The library's mode is read from
    // VERINFO first: a library already in the mode asked for keeps it (Unchanged), and when
    // asked to empty the contents or delete the files, the conversion finishes that: it clears
    // each content whose file (under the recorded mount point) holds exactly the same bytes, or
    // deletes each file whose book's content does, and leaves every other book as it is. A book
    // already converted by an earlier run is found as it was left (its file in place with the
    // same bytes) and not written twice. A book without content gets no file, and a book that
    // names no file is not brought back: it keeps what it has. A file that is not the book's own
    // is never overwritten: a free "CopyOf_" name is taken instead. Never throws.
    StorageConversionResult Run();

signals:
    // Before each book (done of total books are behind) with the path of its file.
    void Progress(int done, int total, const QString &path);

private:
    StorageConversionParams Params;
};
