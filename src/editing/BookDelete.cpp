/*
 * Deletes a book's library rows through the given DELBOOK query and, once that has succeeded, its
 * stored file. A failing query returns the engine's message and leaves the file alone.
 */
#include "editing/BookDelete.h"

#include "platform/data/Query.h"
#include "platform/fb/Error.h"
#include "platform/files/Folder.h"

#include <QFile>
#include <QFileInfo>

BookDeleteResult DeleteLibraryBook(data::Query &delBook, int bookId, int workMode,
                                   const QString &mountPoint, const QString &storedFileName)
{
    try {
        delBook.setParam(QStringLiteral("BOOKID"), bookId);
        delBook.execute();
    } catch (const fb::Error &e) {
        return {false, e.message()};
    }
    // Reached only after execute has returned, so a failed deletion never costs the book its file.
    RemoveStoredBookFile(workMode, mountPoint, storedFileName);
    return {true, QString()};
}

void RemoveStoredBookFile(int workMode, const QString &mountPoint, const QString &storedFileName)
{
    const QString stored = storedFileName.trimmed();
    if (workMode == 0 || stored.isEmpty())
        return;
    const QString path = files::PathInside(mountPoint, stored);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}
