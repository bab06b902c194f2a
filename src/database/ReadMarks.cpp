/*
 * Each mark change fills the parameters of one of the data module's prepared statements and
 * executes it. MarkAsRead and MarkAsUnread share WriteReadMark and differ only in the READED flag.
 * The two list openers share OpenForUser.
 */
#include "database/ReadMarks.h"

#include "database/UDMLibrary.h"

void TReadMarks::MarkAsRead(int userId, int bookId, QDate date)
{
    WriteReadMark(userId, bookId, date, true);
}

void TReadMarks::MarkAsUnread(int userId, int bookId)
{
    // Unread has no date of its own, so today's date fills the DATEREAD parameter.
    WriteReadMark(userId, bookId, QDate::currentDate(), false);
}

void TReadMarks::WriteReadMark(int userId, int bookId, QDate date, bool read)
{
    data::Query &mark = Library.qMarkAsRead;
    mark.setParam("USERID", userId);
    mark.setParam("BOOKID", bookId);
    mark.setParam("DATEREAD", date);
    // The flag goes to the library as the integer 1 or 0.
    mark.setParam("READED", read ? 1 : 0);
    mark.execute();
}

void TReadMarks::MarkToRead(int userId, int bookId)
{
    data::Query &plan = Library.qMarkToRead;
    plan.setParam("USERID", userId);
    plan.setParam("BOOKID", bookId);
    plan.execute();
}

void TReadMarks::AddToFavorites(int userId, int bookId, QDate date)
{
    data::Query &favourite = Library.qAddFavorits;
    // The same query gets two statement texts within one call, so its parameters are cleared first
    // and none is left from an earlier call.
    favourite.clearParams();
    favourite.setParam("userid", userId);
    favourite.setParam("bookid", bookId);
    favourite.setParam("dateread", date);
    // The library, not a list that may be out of date, tells whether the user has the book's
    // row already: one row per user and book, whatever list the command came from.
    favourite.setSql({"update history set favorits=1 where ", "bookid=:bookid", "and userid=:userid"});
    // execute returns the number of rows changed. More than 0 means the user's HISTORY row for the
    // book existed and now carries FAVORITS 1. Otherwise a new row is inserted, read and
    // favourite, with the given date.
    if (favourite.execute() > 0)
        return;
    favourite.setSql({"INSERT INTO HISTORY (USERID,BOOKID,READED,FAVORITS,DATEREAD) VALUES (",
                      ":userid,", ":bookid,", "1,", "1,", ":dateread)"});
    favourite.execute();
}

void TReadMarks::RemoveFromFavorites(int userId, int bookId)
{
    data::Query &favourite = Library.qRemFavorits;
    favourite.setParam("USERID", userId);
    favourite.setParam("BOOKID", bookId);
    favourite.execute();
}

void TReadMarks::OpenHistory(int userId)
{
    OpenForUser(Library.qHistory, userId);
}

void TReadMarks::OpenFavorits(int userId)
{
    OpenForUser(Library.qFavorits, userId);
}

void TReadMarks::OpenForUser(data::DataSet &list, int userId)
{
    // Closing first makes open run the query again with the new user id.
    list.close();
    list.setParam("userid", userId);
    list.open();
}
