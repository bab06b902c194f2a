/*
 * Puts books, read marks and favourites into a test library through the library's own SQL. addBook
 * draws the key first, because the INSERT_SEQUENCE call and the BOOK row both need it. It then
 * writes the BOOK row, with the author and genre lists flattened into text, and only after that
 * links each author and genre to the key through their procedures.
 */
#include "LibraryContent.h"

#include "support/SqlTestHelpers.h"

#include <QDate>

int addBook(fb::Database &db, const TestBook &book)
{
    // Each select from BOOKID draws a new key from the book generator, so two calls never return
    // the same key.
    const int id = scalar(db, "select id from bookid").toInt();
    QStringList authorList;
    for (const TestAuthor &author : book.authors)
        authorList << author.lastName + u' ' + author.firstName;
    // Stays null when the book has no sequence, so the BOOK row then gets a null SEQUENCEID.
    QVariant sequenceId;
    if (!book.sequence.isEmpty())
        sequenceId = scalar(db, "EXECUTE PROCEDURE INSERT_SEQUENCE (:SEQUENCE, :BOOKID)",
                            {{"SEQUENCE", book.sequence}, {"BOOKID", id}});
    runSql(db,
           "insert into book (bookid, bookname, autorlist, sequence, seqnumber, sequenceid, "
           "genrelist, filename) values (:ID, :NAME, :AUTHORS, :SEQUENCE, :SEQNUMBER, "
           ":SEQUENCEID, :GENRES, :FILENAME)",
           {{"ID", id},
            {"NAME", book.title},
            {"AUTHORS", authorList.join(", ")},
            {"SEQUENCE", book.sequence},
            {"SEQNUMBER", book.seqNumber},
            {"SEQUENCEID", sequenceId},
            {"GENRES", book.genres.join(", ")},
            {"FILENAME", QStringLiteral("books/%1.fb2.zip").arg(id)}});
    for (const TestAuthor &author : book.authors)
        runSql(db,
               "EXECUTE PROCEDURE INSERT_AUTHOR (:LASTNAME, :FIRSTNAME, '', '', '', '', :BOOKID)",
               {{"LASTNAME", author.lastName}, {"FIRSTNAME", author.firstName}, {"BOOKID", id}});
    for (const QString &genre : book.genres)
        runSql(db, "EXECUTE PROCEDURE INSERT_GENRE (:GENRE, :BOOKID)",
               {{"GENRE", genre}, {"BOOKID", id}});
    return id;
}

void markRead(fb::Database &db, int userId, int bookId)
{
    // The read date is fixed, so every mark made here carries the same date.
    runSql(db, "EXECUTE PROCEDURE MARKASREAD (:USERID, :DATEREAD, 1, :BOOKID)",
           {{"USERID", userId}, {"DATEREAD", QDate(2024, 3, 5)}, {"BOOKID", bookId}});
}

void markFavourite(fb::Database &db, int userId, int bookId)
{
    // FAVORITS is written as the text '1'.
    runSql(db, "INSERT INTO HISTORY (USERID, BOOKID, FAVORITS) VALUES (:USERID, :BOOKID, '1')",
           {{"USERID", userId}, {"BOOKID", bookId}});
}
