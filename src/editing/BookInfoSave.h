#pragma once
// Saving an edited book description: the library rows and the rebuilt FB2 file change together or
// not at all. Rows, rebuild and the new content run in one transaction on the library connection;
// in storage mode 1 the rebuilt archive waits beside its place under a temporary name and is moved
// there only after the commit, and the old file goes only then.
#include "database/UBaseWork.h"
#include "editing/BookDescription.h"

#include <QObject>
#include <QString>

class TBookWriter;

namespace fb {
class Database;
}

// The folder and file name of a rebuilt book under the mount point, from the rebuilt description:
// the first author (NameMode "FNLN" first name first, else last name first), the title, and
// "(sequence-number)" when there is a sequence, sanitised, lower-cased, transliterated when asked,
// with the extension ".zip".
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
    void Step(const QString &text);

    fb::Database &Library;
    BookStorage Storage;
};
