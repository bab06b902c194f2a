#pragma once
// Saving an edited book description: the library rows and the rebuilt FB2 file change together or
// not at all. Rows, rebuild and the new content run in one transaction on the library connection;
// in storage mode 1 the rebuilt archive waits beside its place under a temporary name and is moved
// there only after the commit, and the old file goes only then.
#include "database/UBaseWork.h"
#include "editing/BookDescription.h"

#include <QObject>
#include <QString>

class TBookFilePlacement;
class TBookWriter;

namespace fb {
class Database;
class Transaction;
}

// The folder and file name of a rebuilt book under the mount point, from the rebuilt description:
// the first author (NameMode "FNLN" first name first, else last name first), the title, and
// "(sequence-number)" when there is a sequence, sanitised, lower-cased, transliterated when asked,
// with the extension ".zip". Each is cut to text::MadeNameBytes (the file name before its
// extension), so that any description names a file the file system takes.
TBaseWork::BookFileName GetFullBookName(const TBookWriter &writer, const QString &nameMode, bool translit);

// Where and how the books of the open library are stored; the program passes its settings.
struct BookStorage
{
    int WorkMode = 0;
    QString MountPoint;
    QString TmpFolder;
    QString NameMode;
    bool Translit = false;
};

class TBookInfoSave : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool Saved = false;
        // Why not, for the user; empty when the rebuilder has shown its own message already.
        QString Error;
    };

    explicit TBookInfoSave(fb::Database &library, BookStorage storage);

    // Writes the description and the rebuilt file. Nothing of the book changes unless everything
    // does: on any failure the transaction is rolled back, the staged file removed and the old
    // file, rows and content stay as they were.
    Result Save(const BookDescription &book);

signals:
    // Each step as it starts (untranslated text), after the status window has shown it.
    void stage(const QString &text);

private:
    struct StoredBook
    {
        QString FileName; // BOOK.FILENAME, trimmed
        QByteArray Text;  // BOOK.TEXT: the archive in storage mode 0
    };

    void Step(const QString &text);
    StoredBook ReadStored(fb::Transaction &transaction, int bookId);
    // The stored FB2 file, unpacked into the folder; an error when it cannot be found or read.
    QByteArray Unpack(const StoredBook &stored, const QString &folder);
    // The description's rows: UPDATEBOOK, the persons and the genres.
    void WriteRows(fb::Transaction &transaction, const BookDescription &book, const StoredBook &stored);
    // The rebuilt archive into BOOK.TEXT (mode 0), or staged beside its new place with the row
    // naming it (mode 1).
    void PlaceRebuilt(fb::Transaction &transaction, const TBookWriter &writer, int bookId,
                      const StoredBook &stored, TBookFilePlacement &placement);
    // After the commit: moves the staged file into place; when that fails the row names the
    // old file again.
    Result CompletePlacement(TBookFilePlacement &placement, int bookId, const QString &oldFileName);

    fb::Database &Library;
    BookStorage Storage;
};
