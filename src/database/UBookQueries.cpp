/*
 * Builds the statements of the three book lists that follow the Authors, Sequences and Genres
 * pages, and the lookup of a book by its stored file name. WriteBookQueries gives each list either
 * its normal statement or its hide-read statement. The normal statements read the user's read and
 * favourite marks through subqueries; the hide-read statements join the user's HISTORY row
 * instead. FileNameIs writes one match condition for a parameter name, StoredNameCountSql joins
 * two of those conditions into a count, and StoredNameTaken binds the parameters of that count and
 * runs it.
 */
#include "database/UBookQueries.h"

#include "database/UDMLibrary.h"
#include "platform/fb/Statement.h"

namespace {

// The per-user columns: the user's read and favourite marks, the notes of all users and the
// average grade.
const QStringList NormalBooks = {
    "select a.bookname,a.sequence,a.seqnumber,a.annotation,a.keywords,",
    " a.coverpage,a.autorlist,a.filename,a.bookid,",
    " a.text,a.datevalue,a.datevisible,",
    " a.lang,a.srclang,a.userid,a.username,a.filesize,",
    " genrelist as genre,",
    " (select readed from history where history.bookid=a.bookid and userid=:userid) as readed,",
    " (select favorits from history where history.bookid=a.bookid and userid=:userid) as favorits,",
    " (select count(*)  from notes where notes.bookid=a.bookid) as notescnt,",
    " (select avg(point) from grade where grade.bookid=a.bookid) as avrg",
    " from",
    " book_autor b,book a where a.bookid=b.bookid",
    " and b.autorid=:autorid",
    " order by a.sequence,a.seqnumber",
};

// The join with book_autor gives one row per author of a book, and no author column is selected,
// so "distinct" folds those rows back into one row per book. c.bookid equals a.bookid by the join,
// so the favourites subquery reads the same book.
const QStringList NormalSeqBooks = {
    "select distinct a.autorlist,a.bookid,a.bookname,",
    " a.sequence,a.seqnumber,a.annotation,",
    " a.coverpage,a.filename,a.text,a.userid,a.username,a.filesize,",
    " genrelist as genre,",
    " (select readed from history where history.bookid=a.bookid and userid=:userid) as readed,",
    " (select favorits from history where history.bookid=c.bookid and ",
    " userid=:userid) as favorits,",
    " (select count(*)  from notes where notes.bookid=a.bookid) as notescnt,",
    " (select avg(point) from grade where grade.bookid=a.bookid) as avrg",
    " from",
    " book a,book_autor c",
    " where c.bookid=a.bookid",
    " and a.sequenceid=:sequenceid",
    " order by seqnumber",
};

// The list has one row per link of a book to the chosen genre, sorted by the author text.
const QStringList NormalGenreBooks = {
    "select c.autorlist,c.bookid,",
    " c.bookname,c.sequence,c.text,c.seqnumber,a.genreid,c.annotation,",
    " c.coverpage,c.filename,c.userid,c.username,c.filesize,",
    " (select readed from history where history.bookid=c.bookid and userid=:userid) as readed,",
    " (select favorits from history where history.bookid=c.bookid and userid=:userid) as favorits,",
    " (select count(*)  from notes where notes.bookid=c.bookid) as notescnt,",
    " (select avg(point) from grade where grade.bookid=c.bookid) as avrg",
    " from",
    " genre a,book_genre b,book c",
    " where a.genreid=b.genreid",
    " and",
    " b.bookid=c.bookid",
    " and",
    " a.genreid=:genreid",
    " order by c.autorlist",
};

// The hide-read variant joins the user's HISTORY row and keeps the books without a read mark.
const QStringList UnreadBooks = {
    "select a.bookname,a.sequence,a.seqnumber,a.annotation,a.keywords,",
    " a.coverpage,a.autorlist,a.filename,a.bookid,",
    " a.text,a.datevalue,a.datevisible,",
    " a.lang,a.srclang,a.userid,a.username,a.filesize,",
    " genrelist as genre,readed,favorits,",
    " (select count(*)  from notes where notes.bookid=a.bookid) as notescnt,",
    "(select avg(point) from grade where grade.bookid=a.bookid) as avrg",
    " from",
    " book_autor b,book a left outer join history on history.bookid=a.bookid and history.userid=:userid",
    " where a.bookid=b.bookid",
    " and b.autorid=:autorid",
    " and history.readed is null",
    " order by a.sequence,a.seqnumber",
};

// The history conditions sit in the ON clause, so a book with no HISTORY row for the user still
// appears, with null columns. "readed is null" keeps those books, and it also keeps books whose
// row has only a favourite mark.
const QStringList UnreadSeqBooks = {
    "select distinct a.autorlist,a.bookid,a.bookname,",
    " a.sequence,a.seqnumber,a.annotation,",
    " a.coverpage,a.filename,a.text,a.userid,a.username,a.filesize,",
    " genrelist as genre,readed,favorits,",
    " (select count(*)  from notes where notes.bookid=a.bookid) as notescnt,",
    "(select avg(point) from grade where grade.bookid=a.bookid) as avrg",
    " from",
    " book_autor c, book a left outer join history on history.bookid=a.bookid and history.userid=:userid",
    " where c.bookid=a.bookid",
    " and a.sequenceid=:sequenceid",
    " and history.readed is null",
    " order by seqnumber",
};

const QStringList UnreadGenreBooks = {
    "select c.autorlist,c.bookid,",
    " c.bookname,c.sequence,c.text,c.seqnumber,a.genreid,c.annotation,",
    " c.coverpage,c.filename,c.userid,c.username,c.filesize,readed,favorits,",
    " (select count(*)  from notes where notes.bookid=c.bookid) as notescnt,",
    " (select avg(point) from grade where grade.bookid=c.bookid) as avrg",
    " from",
    " genre a,book_genre b,book c left outer join history on history.bookid=c.bookid and history.userid=:userid",
    " where a.genreid=b.genreid",
    " and",
    " b.bookid=c.bookid",
    " and",
    " a.genreid=:genreid",
    " and history.readed is null",
    " order by c.autorlist",
};

} // namespace

// Both variants bind :userid and the same master parameter (autorid, sequenceid or genreid), so
// the master links set in PrepareBrowseDatasets work with either one.
void WriteBookQueries(TDMLibrary &dm, bool hideRead)
{
    dm.qBooks.setSql(hideRead ? UnreadBooks : NormalBooks);
    dm.qSeqBook.setSql(hideRead ? UnreadSeqBooks : NormalSeqBooks);
    dm.qGenreBook.setSql(hideRead ? UnreadGenreBooks : NormalGenreBooks);
}

QString FileNameIs(const char *param)
{
    // The first comparison, on the 250-character prefix, lets the engine use the prefix index. The
    // second comparison, on the full name, makes the match exact, because two names that share
    // their first 250 characters pass the first test. With param "slashed", both placeholders
    // become :slashed.
    return QStringLiteral("(cast(substring(filename from 1 for 250) as varchar(250)) = "
                          "cast(substring(cast(:%1 as varchar(4096)) from 1 for 250) as varchar(250)) "
                          "and filename = :%1)")
        .arg(QLatin1String(param));
}

QString StoredNameCountSql(bool otherThanBook)
{
    const QString named = FileNameIs("slashed") + QStringLiteral(" or ") + FileNameIs("backslashed");
    // With otherThanBook the two conditions are bracketed. Since "and" binds tighter than "or",
    // the exclusion would otherwise apply only to the slashed test.
    return QStringLiteral("select count(*) from book where ")
           + (otherThanBook ? QStringLiteral("bookid<>:bookid and (") + named + u')' : named);
}

bool StoredNameTaken(fb::Statement &count, const QString &stored, std::optional<qint64> excludedBookId)
{
    // For example, "a/b/c.fb2" is also looked for as "a\b\c.fb2". A name that already uses "\"
    // gives the same text twice.
    QString backslashed = stored;
    backslashed.replace(u'/', u'\\');
    // :bookid is bound only when an id is given, so the statement must have been made with
    // otherThanBook in exactly that case.
    if (excludedBookId)
        count.setInt(QStringLiteral("bookid"), *excludedBookId);
    count.setString(QStringLiteral("slashed"), stored);
    count.setString(QStringLiteral("backslashed"), backslashed);
    // A count always returns one row. The statement is closed again so the same one can be run for
    // the next name.
    count.open();
    const bool named = count.fetch() && count.value(0).toLongLong() > 0;
    count.close();
    return named;
}
