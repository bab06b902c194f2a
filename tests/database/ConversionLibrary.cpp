/*
 * Builds the libraries for the storage-conversion tests and reads back what they hold.
 * makeConversionLibrary copies the template library, then writes 40 authors, the books with
 * generated content and their author links in one transaction, using conversionContent for each
 * book's bytes. The readers share eachBook, which attaches, runs one query, hands every fetched
 * row to a callback, then commits and detaches. readableBooks reads the VERINFO mode and mount
 * first and uses them to choose, per book, between the TEXT blob and a file under the mount.
 * entriesUnder lists a folder tree so tests can compare what a conversion left on disk.
 */
#include "ConversionLibrary.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/files/Folder.h"
#include "support/NewLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <stdexcept>

// Only the database path is set, so a connection made here uses whatever dialect and charset
// ConnectParams starts with.
fb::ConnectParams libraryParams(const QString &path)
{
    // A library's dialect and charset are the defaults.
    fb::ConnectParams params;
    params.database = path;
    return params;
}

// Book 3 gets empty bytes, which matches the NULL TEXT that makeConversionLibrary stores for it,
// so comparisons against readableBooks agree. Every other length is 1500 plus (book × 7919) mod
// 12000, between 1500 and 13499; for example, book 1 gets 9419 bytes and book 2 gets 1500 + 15838
// mod 12000 = 5338.
QByteArray conversionContent(int book)
{
    if (book == 3)
        return {};
    QByteArray bytes(1500 + (book * 7919) % 12000, Qt::Uninitialized);
    // The seed mixes in the book number, so each book starts the generator at a different state
    // and no two books share a run of bytes.
    quint32 noise = 2166136261u ^ quint32(book);
    for (char &c : bytes) {
        noise = noise * 1664525u + 1013904223u;
        // Each byte is the top eight bits of the state after one linear congruential step.
        c = char(noise >> 24);
    }
    return bytes;
}

void makeConversionLibrary(const QString &path, int books)
{
    // QFile::copy refuses to overwrite, so a library left by an earlier run is removed first.
    QFile::remove(path);
    if (!QFile::copy(templateLibraryPath(), path))
        throw std::runtime_error("cannot copy the new library");
    // Owner read and write are set on the copy, so it can be attached and written even when the
    // template's read-only permissions came along with it.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    fb::Database db;
    db.attach(libraryParams(path));
    fb::Transaction tr(db);
    tr.start();
    fb::Statement author(db, tr, "insert into autor (autorid, firstname, lastname) values (:id, :first, :last)");
    for (int a = 1; a <= 40; ++a) {
        author.setInt("id", a);
        author.setString("first", "Иван");
        author.setString("last", QStringLiteral("Автор%1").arg(a));
        author.execute();
    }
    fb::Statement book(db, tr, "insert into book (bookid, bookname, sequence, seqnumber, text, ext) "
                               "values (:id, :title, :sequence, :number, :text, 'fb2')");
    fb::Statement link(db, tr, "insert into book_autor (bookid, autorid) values (:book, :author)");
    // A book that is a twin (every 50th) takes everything from its predecessor: book 50 uses like
    // = 49, so it is titled "Книга 49" and linked to author 49 % 40 + 1 = 10.
    for (int b = 1; b <= books; ++b) {
        const bool twin = b % 50 == 0;
        const int like = twin ? b - 1 : b;
        book.setInt("id", b);
        book.setString("title", QStringLiteral("Книга %1").arg(like));
        // Only books whose like value is divisible by 4 get a series, with like % 100 as the
        // number: book 52 gets "52" and book 104 gets "4".
        if (like % 4 == 0) {
            book.setString("sequence", "Серия");
            book.setString("number", QString::number(like % 100));
        } else {
            book.setNull("sequence");
            book.setNull("number");
        }
        if (b == 3)
            book.setNull("text");
        else
            book.setBlob("text", conversionContent(b));
        book.execute();
        // Book 5 is left without a book_autor row, so the conversion meets a book that has no
        // author.
        if (b != 5) {
            link.setInt("book", b);
            link.setInt("author", like % 40 + 1);
            link.execute();
        }
    }
    // All authors and books are committed together, so a throw before this point leaves the new
    // library without any of them.
    tr.commit();
    db.detach();
}

namespace {

// Each call opens its own connection and transaction, so each read sees only committed data. The
// callback gets the statement positioned on the current row.
template <typename Read>
void eachBook(const QString &path, const QString &sql, Read read)
{
    fb::Database db;
    db.attach(libraryParams(path));
    fb::Transaction tr(db);
    tr.start();
    fb::Statement query(db, tr, sql);
    query.open();
    while (query.fetch())
        read(query);
    query.close();
    tr.commit();
    db.detach();
}

} // namespace

// If VERINFO has no row, the result stays value-initialised (mode 0, empty mount); if it has
// several, the last row fetched wins.
std::pair<int, QString> storageRecord(const QString &path)
{
    std::pair<int, QString> record;
    eachBook(path, "select mode, mount from verinfo", [&](fb::Statement &q) {
        record = {q.value(0).toInt(), q.value(1).toString()};
    });
    return record;
}

std::map<qint64, QString> storedFileNames(const QString &path)
{
    std::map<qint64, QString> names;
    eachBook(path, "select bookid, filename from book", [&](fb::Statement &q) {
        names[q.value(0).toLongLong()] = q.value(1).toString();
    });
    return names;
}

std::map<qint64, bool> contentIsNull(const QString &path)
{
    std::map<qint64, bool> nulls;
    eachBook(path, "select bookid, text from book", [&](fb::Statement &q) {
        nulls[q.value(0).toLongLong()] = q.isNull(1);
    });
    return nulls;
}

// Mode 0 reads the TEXT blob, with NULL giving empty bytes. Any other mode resolves FILENAME
// against the mount point and reads that file.
std::map<qint64, QByteArray> readableBooks(const QString &path)
{
    const auto [mode, mount] = storageRecord(path);
    std::map<qint64, QByteArray> books;
    eachBook(path, "select bookid, text, filename from book", [&](fb::Statement &q) {
        const qint64 id = q.value(0).toLongLong();
        if (mode == 0) {
            books[id] = q.isNull(1) ? QByteArray() : q.bytes(1);
            return;
        }
        // A book that names no file has no content.
        if (q.value(2).toString().isEmpty()) {
            books[id] = QByteArray();
            return;
        }
        QFile file(files::PathInside(mount, q.value(2).toString()));
        // A file that cannot be opened gives the "<missing>" marker, so a lost file can be told
        // apart from a book whose content is empty.
        books[id] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    });
    return books;
}

QStringList entriesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A trailing "/" marks folders, so an empty folder and a file of the same name do not
        // compare equal.
        found << QDir(folder).relativeFilePath(it.filePath()) + (it.fileInfo().isDir() ? "/" : "");
    }
    // The list is sorted so the result does not depend on the order QDirIterator walks the tree.
    found.sort();
    return found;
}
