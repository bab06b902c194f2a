#pragma once
// Writes one new book into the library in the import's transaction: its sequence, the BOOK row
// with its cover, its book archive (in BOOK.TEXT, or staged as a file under the mount point) and
// its file name, the authors, document authors and translators, the document information and the
// genre links.
// The caller commits or rolls back around it.
#include "import/CoverJpeg.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class Tbook;
class TBookFilePlacement;
namespace fb {
class Database;
class Transaction;
}

// The values of one book that the import works out before and while it is inserted.
struct BookInsertWork
{
    // In: what the book is filed under.
    QString AutorList;
    QString MyId;
    // In: the book archive in the temporary folder, its author folder under the mount point, the
    // date of the imported file.
    QString ArchivePath;
    QString StorageFolder;
    QDateTime FileDate;
    // In: BOOK.FILENAME of the book this one replaces (its rows already deleted), whose file the
    // new one may take over; empty for a new book.
    QString ReplacedFileName;
    // In: the cover already turned into JPEG.
    PreparedCover Cover;
    // Out: what the insert wrote.
    qint64 BookId = 0;
    QString GenreList;
    // 0 when the book has no sequence.
    qint64 SequenceId = 0;
    qint64 FileSize = 0;
};

// The size of a file in bytes, -1 when it cannot be opened.
qint64 FileSizeOf(const QString &path);

class TBookInsert
{
public:
    // Prepares every statement once; they run again for each book. The transaction must be active.
    TBookInsert(fb::Database &database, fb::Transaction &transaction);
    ~TBookInsert();
    TBookInsert(const TBookInsert &) = delete;
    TBookInsert &operator=(const TBookInsert &) = delete;

    // Inserts the book. The book must have at least one author (the caller adds "Without Author").
    // Reads App (WorkMode, MountPoint, the current user) and Struct. Appends a detail line for each
    // value longer than its column and for a cover that is no readable picture (the book is then
    // stored without one). No value of the description refuses the book: a value longer than its
    // column is stored cut, and a genre code longer than any catalogue key is linked as a code the
    // catalogue does not know. Sets StepText to the translated name of each statement before it
    // runs, so that a failure names it. In storage mode 1 the archive is staged by `placement` and
    // stays staged until the caller completes or discards it, under a name that no other row holds
    // and no file has (see FreeFileName). Any failure leaves as an exception.
    void InsertBook(Tbook &book, BookInsertWork &work, QStringList &details, QString &StepText,
                    TBookFilePlacement &placement);

private:
    // The archive's name in its author folder under the mount point, or the first free numbered
    // one ("name_2.zip", ...): a name is taken when a BOOK row names it or a file lies there,
    // unless that is the replaced book's own file. A stored book is never overwritten by another.
    QString FreeFileName(const QString &StorageFolder, const QString &FileName,
                         const QString &ReplacedFileName);

    // The genre's name for the genre list: RUSNAME for "rus", else ENGNAME, found by the code or
    // by an alternative code; the code itself when neither knows it.
    QString GenreDisplayName(const QString &code, const QString &language);

    struct Statements;
    std::unique_ptr<Statements> q;
};
