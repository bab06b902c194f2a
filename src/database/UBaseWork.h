#pragma once
// The library's working service: the operations on the open library that the windows call.
#include "database/GenreCatalogue.h"
#include "database/AuthorWork.h"
#include "platform/data/DataSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TBaseWork
{
public:
    // --- the open library --------------------------------------------------------------------

    // Creates the data module (once; it lives until the process ends) and opens the library of
    // the DataBaseFile setting. A first start creates the default library from the template (or
    // opens the one that another start made at the same time); every start removes what stopped
    // creations of the default library and the portal left. Never fails: a library that cannot be
    // opened is reported and left closed.
    TBaseWork();
    // Closes both connections.
    ~TBaseWork();
    TBaseWork(const TBaseWork &) = delete;
    TBaseWork &operator=(const TBaseWork &) = delete;

    // Opens the library named by DataBaseFile: writes the browse statements in the variant that
    // NotShowReadedBooks asks for, connects, takes the storage mode and mount point from VERINFO
    // and opens the datasets of the page being shown (the Authors page at first); the other
    // pages open theirs when they are first shown. A failure goes to the error log and the error
    // dialog.
    void Open();
    // The main window shows page 0 (Authors) to 4 (News): the page's datasets that are not open
    // yet open now, while a library is connected. An fb::Error when one fails to open.
    void ShowPage(int page);
    // Reopens the open book lists of the five pages for the current user (after a login or a
    // change of marks), each on the book it was on; lists of pages not shown yet stay closed and
    // take the user when they open.
    void ReopenBookQueries();
    // Commits what is still pending on both connections, then closes them.
    void CloseDatabases();

    // Deletes the author of the open library with his books in one transaction (see
    // DeleteAuthorWithBooks); the book files of the result are the caller's to delete.
    AuthorDeletion DeleteAuthor(int AutorID, bool DeleteCoAuthored);

    // --- search, news, the lists of the Search results page, refresh ---------------------------

    // What a list of the Search results page came to; the window tells the user and shows it.
    enum class ListOutcome { Blank, NothingFound, Found };

    // The longest search text: the pattern is a value of 255 characters, and the text goes
    // between two "%".
    static constexpr int MaxSearchText = 253;
    // Opens qSearch on the books whose series, author list, title or keywords contain the text
    // (compared upper-cased, "%" and "_" acting as wildcards; a longer text than MaxSearchText
    // is cut to it). A text of blanks only is Blank and leaves qSearch as it was. The text
    // reaches the database as a value only.
    ListOutcome Search(const QString &text);
    // Opens qSearch on the current user's reading plan (empty for a guest).
    ListOutcome ShowReadingPlan();
    // Opens qSearch on the books that have notes, one row per note of any user.
    ListOutcome ShowBooksWithNotes();
    // Takes qSearch's current book off the current user's reading plan and reopens the list on
    // the same row number (the last row when it got shorter).
    void RemoveFromReadingPlan();

    enum NewsRange { LastWeek = 0, LastMonth = 1, LastYear = 2, CustomPeriod = 3 };
    struct NewsPeriod {
        int Range = -1; // a NewsRange; any other value lists every book
        QDate From{};   // Custom Period only; an invalid date means today
        QDate To{};
    };
    // Opens qNews on the books added in the period, once per author; the two dates may come in
    // either order. Returns the period used, its missing dates set to today.
    NewsPeriod ShowNews(NewsPeriod period);

    // Reopens the lists of page 0 (Authors), 1 (Sequences) or 2 (Genres) keeping the user's
    // place: the same author or sequence and the same book row number, or, on the Genres page,
    // the same row numbers. Other pages are left alone.
    void RefreshPage(int page);
    // Reopens a book list on the book that was current (after its cover changed); on its first
    // row when that book is gone.
    void RefreshCurrentBook(data::DataSet &books);

    // --- a lost connection to a library on a server ----------------------------------------------

    // What a failed library command turned out to be.
    enum class Failure {
        Ordinary,       // the command's own failure: show its text
        ConnectionLost, // the connection is gone, newly found: show LostConnectionMessage()
        StillLost,      // a failure while the loss is known and reported: show nothing more
    };
    // Called with every failure of a library command. Asks the server whether the connection
    // still works; when it does not, the user's place on the shown page is kept, the library's
    // lists are closed, the connection is let go and the loss is written to the error log with
    // the engine's text.
    Failure NoteFailure(const QString &message);
    bool ConnectionLost() const { return m_connectionLost; }
    // "The connection to the library "<name>" was lost. Press Refresh to connect again."
    QString LostConnectionMessage() const;
    // After a loss: connects to DataBaseFile again and reopens the user list and the shown
    // page's lists at the place they were on when the loss was found. The engine's error leaves
    // when the server is still not there, and the loss stays.
    void Reconnect();

    // Reopens qAuthors on the authors whose last name begins with one of the tab's letters (as
    // the database compares them, case-sensitively); a tab beginning with "*", or an empty one,
    // lists them all.
    void FilterAuthors(const QString &tabText);

    // --- notes, citations and grades ------------------------------------------------------------

    // Notes and citations are twins over the tables NOTES and CITATE.
    enum class TextKind { Notes, Citations };

    // The page of every user's notes (or citations) of a book, oldest first as the server gives
    // them: each entry a block of the text in italics (NoteMarkup: its allowed tags kept), then
    // the user's name in bold and the date, followed by a rule. User names and dates are plain
    // text. An fb::Error when the library cannot be read.
    QString ShowNotes(int BookID);
    QString ShowCitations(int BookID);
    QString ShowTexts(TextKind kind, int BookID);

    // Stores a note (or citation) of the current user: each line of the text followed by a
    // carriage return and line feed, with the user's name and the current time. Committed at once;
    // an fb::Error on failure.
    void AddText(TextKind kind, int BookID, const QString &text);

    // Opens the own-list dataset (qOwnNotes or qOwnCitate) on the current user's entries of every
    // book, or on every user's for an owner. The dataset is closed for a guest.
    data::DataSet &OpenOwnTexts(TextKind kind);
    // Deletes the current row of the own-list dataset, committed at once; nothing when it has no
    // row. An fb::Error on failure.
    void DeleteOwnText(TextKind kind);

    static constexpr int LowestGrade = 1;
    static constexpr int HighestGrade = 5;
    // Adds an anonymous grade of a book (committed at once). A grade outside 1 to 5 is refused
    // with std::invalid_argument; an fb::Error when it cannot be stored.
    void Vote(int BookID, int point);
    // The two lines above the grading dialog's choice: the author list in italics and the title
    // in bold maroon, both as plain text.
    static QString VoteInfo(const QString &autorlist, const QString &bookname);

    // --- book file naming and the duplicate key ------------------------------------------------

    // Where a stored book lives: its author folder under the mount point and its file name.
    struct BookFileName {
        QString Folder;
        QString FileName;
    };

    // Cyrillic to Latin by a fixed table (Щ gives CHSH, the hard and soft signs vanish); every
    // other character stays as it is.
    static QString Translit(const QString &S);
    // A file or folder name made from a book's data as the library stores it: lower case, and
    // transliterated when asked.
    static QString StoredNameCase(const QString &name, bool translit);

    // The folder and file name of a book, as the settings NameMode and Translit of App ask. Each
    // takes at most 200 bytes as a file name (the file name is cut before its extension), so that
    // any title or sequence makes a name the file system takes, with room for a number after it.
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

    // --- the genre catalogue -----------------------------------------------------------------

    // Writes a genre list into the library's catalogue, in one transaction: with deleteOld the
    // old catalogue goes first; every group, genre and alternative code is then updated where
    // its code is already there (an alternative code by its own code) and added otherwise. The
    // books' genre links and genre texts are not touched. The caller reopens the library to
    // show it. An fb::Error leaves the catalogue as it was.
    void ImportGenres(const GenreCatalogue &catalogue, bool deleteOld);
    // Empties GRGENRE, GENRE and GENREALT together.
    void DeleteGenres();

private:
    // Opens the page's datasets that are not open (pages 0 to 2; the others open on demand).
    void OpenPageData(int page);

    // Where the user is on page 0 to 2: the place of each of the page's lists (the authors or
    // sequences and their books; the genre groups, genres and books), and on page 1 the name of
    // the sequence, by which it is found again first.
    struct PagePlace {
        int page = -1;
        QVariant key;
        data::DataSet::Place lists[3];
    };
    PagePlace PlaceOn(int page) const;
    // Closes and reopens the place's page lists and goes back to the place.
    void ReopenAt(const PagePlace &place);

    // The order of the Search results lists: the last line of qSearch's statement, which the
    // grid writes from its sort marks. A search that sorts its found books before it reads their
    // rows leaves that line blank and keeps its order in m_searchOrder.
    QString SearchListOrder() const;

    int m_shownPage = 0;
    bool m_connectionLost = false;
    PagePlace m_lostPlace;
    // The place of a refresh that failed half-way, its lists already closed.
    PagePlace m_failedPlace;
    QString m_searchOrder;
};

extern TBaseWork *BaseWork;

// Opens the library again with the status window showing its progress.
void ReopenLibrary();

// Digits, Latin capitals and Russian capitals of a text, Ё read as Е; everything else dropped.
QString KeepKeyChars(const QString &S);
