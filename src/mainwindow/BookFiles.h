#pragma once
// Where a book's bytes are found and under which names its copies are written: the raw BLOBs of
// a book row, the stored file under the mount point, and the names of reading and export copies.
#include "platform/files/Folder.h"

#include <QByteArray>
#include <QString>

namespace data {
class DataSet;
}

enum class BookBlob { Cover, Text };

// The BLOB of the dataset's current book exactly as stored: the cover picture or the book's ZIP
// archive (text BLOBs that hold binary data must not pass through the text codec). Empty for
// NULL. Read only when asked for, so that browsing reads no BLOB but the shown cover.
QByteArray ReadBookBlob(data::DataSet &books, BookBlob blob);

// Stored and outside names reach files only through PathInside.
using files::PathInside;

// The name of the copy that the outside reader opens in storage mode 0: the authors directly
// followed by the title and ".fb2.zip", without the characters " ' * / : ? \ and the ellipsis,
// transliterated when asked; cut before ".fb2.zip" to text::MadeNameBytes, so that a copy
// replaces the one a former read left.
QString ReadingCopyName(const QString &authors, const QString &title, bool translit);

// The export name of a book: sanitised authors, "_", sanitised title, "(sequence-number)" when
// there is a sequence, and ".fb2.zip"; transliterated when asked; cut before ".fb2.zip" to
// text::MadeNameBytes, so that a copy can replace one of the same name.
QString ExportFileName(const QString &authors, const QString &title, const QString &sequence,
                       const QString &number, bool translit);
