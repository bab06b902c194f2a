#pragma once
// Books put into a test library the way the import puts them: a key from BOOKID, the BOOK row,
// then the links through INSERT_SEQUENCE, INSERT_AUTHOR and INSERT_GENRE.
#include "platform/fb/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TestAuthor
{
    QString lastName;
    QString firstName;
};

struct TestBook
{
    QString title;
    QList<TestAuthor> authors;
    QString sequence; // none when empty
    QString seqNumber;
    QStringList genres;
};

// Returns the new book's key.
int addBook(fb::Database &db, const TestBook &book);
// Read marks go through the library's own procedure; a favourite is the HISTORY row that the
// favourites command writes.
void markRead(fb::Database &db, int userId, int bookId);
void markFavourite(fb::Database &db, int userId, int bookId);
