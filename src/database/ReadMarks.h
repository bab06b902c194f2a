#pragma once
// A user's marks on one book: read (a HISTORY row with READED 1 and the date it was first read),
// favourite (FAVORITS 1 on that row) and planned (a TOREAD row of the reading plan), written
// through the data module's statements, each change committed at once.
#include <QDate>

class TDMLibrary;

namespace data {
class DataSet;
}

class TReadMarks
{
public:
    explicit TReadMarks(TDMLibrary &library) : Library(library) {}

    // Each change is for the user and book given; an fb::Error when the library refuses it,
    // and the marks are then as they were.

    // The book becomes read on that date; a book read already keeps its first date. A reading
    // plan row of the book is marked read too.
    void MarkAsRead(int userId, int bookId, QDate date);
    // The read mark goes, and the favourite mark with it; a reading plan row of the book is
    // marked unread.
    void MarkAsUnread(int userId, int bookId);
    // The book is put on the reading plan, unless it stands there unread already.
    void MarkToRead(int userId, int bookId);
    // The book becomes a favourite. A favourite is always read: a book not read yet is marked
    // read on that date; a read one keeps its date.
    void AddToFavorites(int userId, int bookId, QDate date);
    // The favourite mark goes; the book stays read.
    void RemoveFromFavorites(int userId, int bookId);

    // Opens the list of the books the user has read (qHistory) or of the user's favourites
    // (qFavorits): date read, authors, title, book id, file name and content.
    void OpenHistory(int userId);
    void OpenFavorits(int userId);

private:
    // Runs qMarkAsRead, which sets or clears the read mark, with the date given to the library.
    void WriteReadMark(int userId, int bookId, QDate date, bool read);
    static void OpenForUser(data::DataSet &list, int userId);

    TDMLibrary &Library;
};
