#pragma once
// Changing a book's cover: the picture is stored in BOOK.COVERPAGE as JPEG, whatever format it
// came in. In storage mode 1 the book's file under the mount point is rebuilt with the new cover
// in the same step, so that the library and the file agree: the row changes in one transaction,
// the rebuilt archive waits beside the file under a temporary name and replaces it only after
// the commit. Any failure leaves the row and the file as they were.
#include <QByteArray>
#include <QString>

namespace fb {
class Database;
class Transaction;
}

class TBookFilePlacement;

// Where the books of the open library are kept; the program passes its settings.
struct CoverStorage
{
    int WorkMode = 0;
    QString MountPoint;
    QString TmpFolder;
};

class TBookCover
{
public:
    struct Result
    {
        bool Changed = false;
        // Why not, for the user; empty when the rebuilder has shown its own message already.
        QString Error;
    };

    TBookCover(fb::Database &library, CoverStorage storage);

    // The picture (JPEG, PNG or any other format the program reads) re-encoded as JPEG becomes
    // the cover. Bytes that hold no readable picture change nothing and say so.
    Result Replace(int bookId, const QByteArray &picture);
    // The book has no cover any more.
    Result Delete(int bookId);

private:
    struct StoredBook
    {
        QString FileName; // BOOK.FILENAME, trimmed
        QString OldId;    // BOOK.OLDID, the document id the rebuilt description keeps
        QByteArray Cover; // BOOK.COVERPAGE as it was; empty for none
    };

    // Writes the JPEG bytes, or NULL for empty ones.
    Result Store(int bookId, const QByteArray &jpeg);
    StoredBook ReadStored(fb::Transaction &transaction, int bookId);
    // Mode 1: rebuilds the stored file with the cover the transaction holds and stages it in the
    // file's place. False when the rebuilder has told the user why it could not.
    bool StageRebuilt(fb::Transaction &transaction, int bookId, const StoredBook &stored,
                      TBookFilePlacement &placement);
    // After the commit: moves the rebuilt file into place; when that fails the old cover is
    // written back, so that the row agrees with the file again.
    Result CompletePlacement(TBookFilePlacement &placement, int bookId, const QByteArray &oldCover);

    fb::Database &Library;
    CoverStorage Storage;
};
