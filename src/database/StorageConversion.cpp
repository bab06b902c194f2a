#include "database/StorageConversion.h"

#include "database/LibraryLock.h"
#include "database/StorageMode.h"
#include "database/UBaseWork.h"
#include "database/UBookQueries.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/files/Folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString CopyPrefix = QStringLiteral("CopyOf_");

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QString slashed(QString path)
{
    return path.trimmed().replace(u'\\', u'/');
}

// True when the regular file at path holds exactly these bytes.
bool holds(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() != bytes.size() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == bytes;
}


// Writes the bytes beside the path under a temporary name and then gives the file its name,
// which must be free: an existing file is never replaced.
void writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QString staged = target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".converting");
    QFile::remove(staged); // left by a run that stopped while writing it
    QFile file(staged);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(staged);
        fail(QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, reason));
    }
    file.close();
    if (!QFile::rename(staged, path)) {
        QFile::remove(staged);
        fail(QStringLiteral("The file \"%1\" cannot be written").arg(path));
    }
}

// Writes what the file system of the folder holds in memory to its disk.
void flushFileSystem(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        fail(QStringLiteral("The files under \"%1\" cannot be written to the disk").arg(folder));
    }
    ::close(fd);
}

// Removes the folders between the file and the mount point that are left empty.
void removeEmptyFolders(const QString &file, const QString &mountPoint)
{
    const QString root = QDir::cleanPath(QDir(mountPoint).absolutePath());
    QString folder = QFileInfo(file).absolutePath();
    while (folder.startsWith(root + u'/') && QDir().rmdir(folder))
        folder = QFileInfo(folder).absolutePath();
}

// The library's connection and its one transaction, committed every few books; what is not
// committed is rolled back when it goes.
struct Connection
{
    explicit Connection(const fb::ConnectParams &params)
    {
        db.attach(params);
        tr.start();
        sinceCommit.start();
    }
    // A commit forces the engine's writes to the disk: one per book would cost more than the
    // books themselves. A run that stops loses at most these books' work, which a run again redoes.
    void CommitNowAndThen()
    {
        if (++booksSinceCommit < 100 && sinceCommit.elapsed() < 1000)
            return;
        tr.commitRetaining();
        booksSinceCommit = 0;
        sinceCommit.restart();
    }
    int booksSinceCommit = 0;
    QElapsedTimer sinceCommit;
    fb::Database db;
    fb::Transaction tr{db};
};

std::vector<qint64> bookIds(Connection &c)
{
    std::vector<qint64> ids;
    fb::Statement query(c.db, c.tr, QStringLiteral("select bookid from book order by bookid"));
    query.open();
    while (query.fetch())
        ids.push_back(query.value(0).toLongLong());
    query.close();
    return ids;
}

// Commits the books' work, then records the new mode in the row the lock holds. False when
// another import or conversion took the lock at that moment: the mode is recorded, but what
// comes after it waits for a conversion asked again.
bool recordMode(Connection &c, database::LibraryLock &lock, int mode, const QString &mount)
{
    c.tr.commitRetaining();
    return lock.RecordStorageMode(mode, mount);
}

const char *const LockLostText = "Another import or conversion took the library as the new mode was recorded; "
                                 "convert again to finish";

// Database to files.
class ToFiles
{
public:
    ToFiles(Connection &c, const StorageConversionParams &params)
        : C(c), P(params), Root(params.MountPoint.trimmed()),
          Book(c.db, c.tr, QStringLiteral("select bookname,text,\nsequence,seqnumber,\nbookid,filename \nfrom book\nwhere bookid=:bookid")),
          Author(c.db, c.tr, QStringLiteral("select first 1 lastname,firstname,nickname from\nautor a,book_autor b\n"
                                            "where a.autorid=b.autorid and b.bookid=:bookid\n"
                                            "order by lastname,firstname,nickname")),
          NamedByOther(c.db, c.tr, StoredNameCountSql(true)),
          SetPath(c.db, c.tr, QStringLiteral("update book set filename=:filename where bookid=:bookid")),
          ClearText(c.db, c.tr, QStringLiteral("update book set text=null where bookid=:bookid"))
    {
        if (Root.isEmpty())
            fail(QStringLiteral("No mount point"));
        if (!QDir().mkpath(Root))
            fail(QStringLiteral("The mount point \"%1\" cannot be made").arg(Root));
    }

    // Puts the book's file in place and names it in the book's row; returns its path.
    QString Convert(qint64 id, const std::function<void(const QString &)> &shown)
    {
        Book.setInt(QStringLiteral("bookid"), id);
        Book.open();
        if (!Book.fetch()) {
            Book.close();
            return {};
        }
        const QByteArray content = Book.isNull(1) ? QByteArray() : Book.bytes(1);
        const QString title = Book.value(0).toString();
        const QString sequence = Book.value(2).toString();
        const QString number = Book.value(3).toString().trimmed();
        const QString stored = slashed(Book.value(5).toString());
        Book.close();
        // Nothing to keep in a file: an empty one would only take the place of the book's own.
        if (content.isEmpty()) {
            shown(QString());
            return {};
        }

        QString relative = stored.isEmpty() ? QString() : ownFileOf(id, stored, content);
        if (relative.isEmpty())
            relative = freeName(id, title, sequence, number, content);
        const QString path = files::PathInside(Root, relative);
        shown(path);
        if (!holds(path, content)) {
            const QString folder = QFileInfo(path).path();
            if (!QDir().mkpath(folder) || files::PathInside(Root, QFileInfo(relative).path()).isEmpty())
                fail(QStringLiteral("The folder \"%1\" cannot be made inside the mount point").arg(folder));
            writeNewFile(path, content);
        }
        if (relative != stored) {
            SetPath.setString(QStringLiteral("filename"), relative);
            SetPath.setInt(QStringLiteral("bookid"), id);
            SetPath.execute();
        }
        C.CommitNowAndThen();
        return path;
    }

    void Empty(qint64 id)
    {
        ClearText.setInt(QStringLiteral("bookid"), id);
        ClearText.execute();
    }

private:
    // The stored name, when an earlier run already put this book's file there.
    QString ownFileOf(qint64 id, const QString &stored, const QByteArray &content)
    {
        const QString path = files::PathInside(Root, stored);
        return !path.isEmpty() && holds(path, content) && !namedByOther(id, stored) ? stored : QString();
    }

    // The book's name under its author folder; a name taken by another file gets "CopyOf_" in
    // front, unless that file is this book's own, left by an earlier run.
    QString freeName(qint64 id, const QString &title, const QString &sequence, const QString &number,
                     const QByteArray &content)
    {
        QString last, first, nick;
        Author.setInt(QStringLiteral("bookid"), id);
        Author.open();
        if (Author.fetch()) {
            last = Author.value(0).toString();
            first = Author.value(1).toString();
            nick = Author.value(2).toString();
        }
        Author.close();
        const TBaseWork::BookFileName name = TBaseWork::MakeBookFileName(
            last, first, nick, title, sequence, number, QStringLiteral(".zip"), P.NameMode, P.Translit);
        QString fileName = name.FileName.trimmed();
        for (;;) {
            const QString relative = name.Folder + u'/' + fileName;
            const QString path = files::PathInside(Root, relative);
            if (path.isEmpty() || fileName.contains(u'/'))
                fail(QStringLiteral("The name \"%1\" leads out of the mount point").arg(relative));
            if (!QFileInfo::exists(path) || (holds(path, content) && !namedByOther(id, relative)))
                return relative;
            fileName = CopyPrefix + fileName;
        }
    }

    bool namedByOther(qint64 id, const QString &relative)
    {
        return StoredNameTaken(NamedByOther, relative, id);
    }

    Connection &C;
    const StorageConversionParams &P;
    QString Root;
    fb::Statement Book;
    fb::Statement Author;
    fb::Statement NamedByOther;
    fb::Statement SetPath;
    fb::Statement ClearText;
};

// Files to database.
class ToDatabase
{
public:
    ToDatabase(Connection &c, const StorageConversionParams &params)
        : C(c), Root(params.MountPoint.trimmed()),
          Book(c.db, c.tr, QStringLiteral("select filename from book where bookid=:bookid")),
          SetText(c.db, c.tr, QStringLiteral("update book set text=:text where bookid=:bookid"))
    {
    }

    // Stores the book's file as its content; the path of the file, or empty when it is missing
    // (the stored name is then added to missing).
    QString Convert(qint64 id, QStringList &missing, const std::function<void(const QString &)> &shown)
    {
        Book.setInt(QStringLiteral("bookid"), id);
        Book.open();
        const QString stored = Book.fetch() ? Book.value(0).toString().trimmed() : QString();
        Book.close();
        if (stored.isEmpty()) {
            shown(QString());
            return {}; // a book without a file keeps what it has
        }
        const QString path = files::PathInside(Root, stored);
        shown(path.isEmpty() ? stored : path);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            missing.append(stored);
            return {};
        }
        SetText.setBlob(QStringLiteral("text"), files::ReadWholeFile(path));
        SetText.setInt(QStringLiteral("bookid"), id);
        SetText.execute();
        C.CommitNowAndThen();
        return path;
    }

private:
    Connection &C;
    QString Root;
    fb::Statement Book;
    fb::Statement SetText;
};

// The folder the library's files are under: the one it records, or the one given when it records
// none.
QString filesFolder(const database::StorageRecord &stored, const QString &given)
{
    const QString recorded = stored.MountPoint.trimmed();
    return recorded.isEmpty() ? given.trimmed() : recorded;
}

// The second copies of the books of a library already in the mode a conversion is asked for: what
// a conversion that stopped after recording the mode, or that was not asked to, left of the
// other mode.
class SecondCopies
{
public:
    enum class Outcome { None, Removed, Kept };

    // In files (inFiles) the second copies are the contents, in the database the files under root.
    SecondCopies(Connection &c, const QString &root, bool inFiles)
        : C(c), Root(root), InFiles(inFiles),
          Book(c.db, c.tr, QStringLiteral("select text,filename from book where bookid=:bookid")),
          ClearText(c.db, c.tr, QStringLiteral("update book set text=null where bookid=:bookid"))
    {
        // The files read back below are on the disk before the contents they stand for go.
        if (InFiles && QFileInfo(Root).isDir())
            flushFileSystem(Root);
    }

    // In files: clears the book's content when its file holds exactly the same bytes. In the
    // database: deletes the book's file, and the folders this leaves empty, when its content holds
    // exactly the same bytes. Kept when the book has a second copy that stays (the other one is
    // missing or differs), None when it has none.
    Outcome Remove(qint64 id, const std::function<void(const QString &)> &shown)
    {
        Book.setInt(QStringLiteral("bookid"), id);
        Book.open();
        const bool found = Book.fetch();
        const QByteArray content = found && !Book.isNull(0) ? Book.bytes(0) : QByteArray();
        const QString stored = found ? Book.value(1).toString().trimmed() : QString();
        Book.close();
        const QString path = stored.isEmpty() ? QString() : files::PathInside(Root, stored);
        shown(path);
        return InFiles ? emptyContent(id, content, path) : deleteFile(content, path);
    }

private:
    Outcome emptyContent(qint64 id, const QByteArray &content, const QString &path)
    {
        if (content.isEmpty())
            return Outcome::None;
        if (path.isEmpty() || !holds(path, content))
            return Outcome::Kept;
        ClearText.setInt(QStringLiteral("bookid"), id);
        ClearText.execute();
        C.CommitNowAndThen();
        return Outcome::Removed;
    }

    Outcome deleteFile(const QByteArray &content, const QString &path)
    {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return Outcome::None;
        if (content.isEmpty() || !holds(path, content) || !QFile::remove(path))
            return Outcome::Kept;
        removeEmptyFolders(path, Root);
        return Outcome::Removed;
    }

    Connection &C;
    QString Root;
    bool InFiles;
    fb::Statement Book;
    fb::Statement ClearText;
};

} // namespace

TStorageConversion::TStorageConversion(StorageConversionParams params)
    : Params(std::move(params))
{
}

StorageConversionResult TStorageConversion::Run()
{
    StorageConversionResult result;
    const bool toFiles = Params.direction == StorageConversionParams::Direction::ToFiles;
    result.Mode = toFiles ? 0 : 1;
    result.MountPoint = Params.MountPoint;
    try {
        Connection c(Params.library);
        database::LibraryLock lock(c.db);
        if (!lock.TryTake()) {
            result.Busy = true;
            result.Error = QStringLiteral("An import or a conversion of the library is running");
            return result;
        }
        const database::StorageRecord stored = database::readStorageMode(c.db, c.tr);
        const std::vector<qint64> ids = bookIds(c);
        result.Books = int(ids.size());
        int done = 0;
        const auto shown = [&](const QString &path) { emit Progress(done, result.Books, path); };
        if ((stored.Mode == 1) == toFiles) {
            if (toFiles ? Params.EmptyField : Params.DeleteSources) {
                SecondCopies books(c, filesFolder(stored, Params.MountPoint), toFiles);
                int &removed = toFiles ? result.Emptied : result.Deleted;
                for (qint64 id : ids) {
                    const SecondCopies::Outcome outcome = books.Remove(id, shown);
                    removed += outcome == SecondCopies::Outcome::Removed;
                    result.Kept += outcome == SecondCopies::Outcome::Kept;
                    ++done;
                }
                emit Progress(done, result.Books, QString());
            }
            c.tr.commit();
            result.Unchanged = true;
            result.Mode = stored.Mode;
            result.MountPoint = stored.MountPoint;
            return result;
        }
        std::vector<std::pair<qint64, QString>> converted;
        if (toFiles) {
            ToFiles books(c, Params);
            for (qint64 id : ids) {
                converted.emplace_back(id, books.Convert(id, shown));
                ++done;
            }
            // Every file is on the disk before the library starts to name them as its books.
            flushFileSystem(Params.MountPoint.trimmed());
            const bool held = recordMode(c, lock, 1, Params.MountPoint.trimmed());
            result.Completed = true;
            result.Mode = 1;
            result.MountPoint = Params.MountPoint.trimmed();
            if (!held)
                result.Error = QString::fromLatin1(LockLostText);
            else if (Params.EmptyField) {
                for (const auto &[id, path] : converted)
                    books.Empty(id);
                c.tr.commitRetaining();
            }
        } else {
            // The files are where the library says they are.
            StorageConversionParams params = Params;
            params.MountPoint = filesFolder(stored, Params.MountPoint);
            ToDatabase books(c, params);
            QStringList missing;
            for (qint64 id : ids) {
                converted.emplace_back(id, books.Convert(id, missing, shown));
                ++done;
            }
            const bool held = recordMode(c, lock, 0, QString());
            result.Completed = true;
            result.Missing = missing;
            result.Mode = 0;
            result.MountPoint.clear();
            if (!held)
                result.Error = QString::fromLatin1(LockLostText);
            else if (Params.DeleteSources)
                for (const auto &[id, path] : converted)
                    if (!path.isEmpty() && QFile::remove(path))
                        removeEmptyFolders(path, params.MountPoint);
        }
        c.tr.commit();
        emit Progress(done, result.Books, QString());
    } catch (const database::LibraryNotWritable &e) {
        result.NotWritable = true;
        result.Error = QString::fromStdString(e.what());
    } catch (const fb::Error &e) {
        result.Error = e.message();
    } catch (const std::exception &e) {
        result.Error = QString::fromUtf8(e.what());
    }
    return result;
}
