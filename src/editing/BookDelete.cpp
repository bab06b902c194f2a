#include "editing/BookDelete.h"

#include "import/BookFilePlacement.h"
#include "platform/data/Query.h"
#include "platform/fb/Error.h"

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
    if (workMode > 0 && !storedFileName.trimmed().isEmpty()) {
        const QString path = PathInsideFolder(mountPoint, storedFileName.trimmed());
        if (!path.isEmpty() && QFileInfo(path).isFile())
            QFile::remove(path);
    }
    return {true, QString()};
}
