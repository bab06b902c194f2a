#pragma once
// The library's working service: the operations on the open library that the windows call.
#include <QString>
#include <QStringList>

class TBaseWork
{
public:
    // --- the open library --------------------------------------------------------------------

    // Creates the data module (once; it lives until the process ends) and opens the library of
    // the DataBaseFile setting. A first start creates the default library from the template.
    // Never fails: a library that cannot be opened is reported and left closed.
    TBaseWork();
    // Closes both connections.
    ~TBaseWork();
    TBaseWork(const TBaseWork &) = delete;
    TBaseWork &operator=(const TBaseWork &) = delete;

    // Opens the library named by DataBaseFile: writes the browse statements in the variant that
    // NotShowReadedBooks asks for, connects, takes the storage mode and mount point from VERINFO
    // and opens the browse datasets. A failure goes to the error log and the error dialog.
    void Open();
    // Reopens the three book lists for the current user (after a login or a change of marks).
    void ReopenBookQueries();
    // Commits what is still pending on both connections, then closes them.
    void CloseDatabases();

    // --- book file naming and the duplicate key ------------------------------------------------

    // Where a stored book lives: its author folder under the mount point and its file name.
    struct BookFileName {
        QString Folder;
        QString FileName;
    };

    // Cyrillic to Latin by a fixed table (Щ gives CHSH, the hard and soft signs vanish); every
    // other character stays as it is.
    static QString Translit(const QString &S);

    // The folder and file name of a book, as the settings NameMode and Translit of App ask.
    static BookFileName MakeBookFileName(const QString &LastName, const QString &FirstName,
                                         const QString &NickName, const QString &Title,
                                         const QString &Sequence, const QString &SeqNumber,
                                         const QString &Extension);
    // The same with the two settings given: NameMode "FNLN" puts the first name first, any other
    // value the last name; UseTranslit turns both names into Latin letters.
    static BookFileName MakeBookFileName(const QString &LastName, const QString &FirstName,
                                         const QString &NickName, const QString &Title,
                                         const QString &Sequence, const QString &SeqNumber,
                                         const QString &Extension, const QString &NameMode,
                                         bool UseTranslit);

    // The key that finds a book already in the library (BOOK.MYID): the title and the author
    // entries, upper-cased title first, reduced to KeepKeyChars. Authors is sorted in place,
    // case-insensitively in the user's locale, so the key does not depend on the authors' order.
    static QString MakeDuplicateKey(QStringList &Authors, const QString &Title);
};

extern TBaseWork *BaseWork;

// Opens the library again with the status window showing its progress.
void ReopenLibrary();

// Digits, Latin capitals and Russian capitals of a text, Ё read as Е; everything else dropped.
QString KeepKeyChars(const QString &S);
