#pragma once
// Deleting a book from the library: its rows go in one committed call of DELBOOK, and only then, in
// storage mode 1, its file under the mount point.
#include <QString>

namespace data {
class Query;
}

struct BookDeleteResult
{
    bool Deleted = false;
    QString Error; // why the rows could not be deleted
};

// Runs DELBOOK for the book through the call (which commits it), then deletes the stored file
// (RemoveStoredBookFile). When the call fails, nothing is deleted.
BookDeleteResult DeleteLibraryBook(data::Query &delBook, int bookId, int workMode,
                                   const QString &mountPoint, const QString &storedFileName);

// Deletes a deleted book's stored file when workMode is not 0 and the stored name (blanks around
// it aside) leads to a file inside the mount point; a file that is gone or cannot be deleted is
// left as it is.
void RemoveStoredBookFile(int workMode, const QString &mountPoint, const QString &storedFileName);
