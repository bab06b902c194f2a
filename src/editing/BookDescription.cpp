/*
 * Reads one book's catalogue description from the library: the BOOK row, the linked authors,
 * translators and document authors, the genres and the optional DOCINFO row. LoadBookDescription
 * runs every query in one read-only snapshot transaction, so all parts reflect the same committed
 * state. It fills a BookDescription through readBook, readPersons and readDocInfo. PersonFullName
 * formats a person as one line of text.
 */
#include "editing/BookDescription.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/text/Trim.h"

#include <stdexcept>

QString PersonFullName(const Person &person)
{
    // Example: last name Petrov, first name Ivan, no middle name and nick Vanya give "Petrov, Ivan
    // (Vanya)"; with middle name Ivanovich the result is "Petrov, Ivan Ivanovich(Vanya)".
    QString name = person.LastName + QStringLiteral(", ") + person.FirstName + u' ' + person.MidName;
    // The nick is tested after trimming but appended untrimmed.
    if (!text::trim(person.NickName).isEmpty())
        name += u'(' + person.NickName + u')';
    return name;
}

namespace {

// Column names here are plain ASCII, so fromLatin1 converts them exactly.
QString textOf(const fb::Statement &query, const char *column)
{
    return query.value(QString::fromLatin1(column)).toString();
}

// Runs one person query for the book and collects a Person per row. Every query passed in selects
// the id first, under a different column name per table (autorid, translateid, docautorid), so the
// id is read by position 0 and the name parts by name.
QList<Person> readPersons(fb::Database &library, fb::Transaction &transaction, const QString &sql,
                          int bookId)
{
    fb::Statement query(library, transaction, sql);
    query.setInt(QStringLiteral("bookid"), bookId);
    query.open();
    QList<Person> persons;
    while (query.fetch()) {
        Person person;
        person.Id = int(query.value(0).toLongLong());
        person.LastName = textOf(query, "lastname");
        person.FirstName = textOf(query, "firstname");
        person.MidName = textOf(query, "midname");
        person.NickName = textOf(query, "nickname");
        // Each person goes through cutTo with the dialog's column widths before it is kept.
        persons.append(person.cutTo(kBookInfoPersonWidths));
    }
    return persons;
}

void readBook(fb::Statement &query, BookDescription &book)
{
    book.OldId = textOf(query, "oldid");
    book.BookName = textOf(query, "bookname");
    book.Sequence = textOf(query, "sequence");
    book.SeqNumber = textOf(query, "seqnumber");
    book.Annotation = textOf(query, "annotation");
    book.Lang = textOf(query, "lang");
    book.SrcLang = textOf(query, "srclang");
    book.DateVisible = textOf(query, "datevisible");
    book.DateValue = query.value(QStringLiteral("datevalue")).toDate();
    book.Keywords = textOf(query, "keywords");
    // Cover is filled only for a non-null coverpage; otherwise it stays empty, the description's
    // mark for no cover.
    if (!query.isNull(QStringLiteral("coverpage")))
        book.Cover = query.bytes(QStringLiteral("coverpage"));
}

void readDocInfo(fb::Statement &query, BookDescription &book)
{
    book.ProgramUsed = textOf(query, "progused");
    book.SrcUrl = textOf(query, "srcurl");
    book.SrcOcr = textOf(query, "srcocr");
    book.DocDateValue = query.value(QStringLiteral("datevalue")).toDate();
    book.DocDateText = textOf(query, "datetime");
    book.Version = textOf(query, "version");
    book.PublishBookName = textOf(query, "bookname");
    book.Publisher = textOf(query, "publisher");
    book.City = textOf(query, "city");
    book.Year = textOf(query, "year");
    book.Isbn = textOf(query, "isbn");
    book.DocPath = textOf(query, "path");
    book.DocFileName = textOf(query, "filename");
    book.History = textOf(query, "history");
    book.CustomInfo = textOf(query, "custominfo");
}

} // namespace

BookDescription LoadBookDescription(fb::Database &library, int bookId)
{
    // Snapshot isolation keeps the five queries consistent with one another even if other
    // connections commit meanwhile.
    fb::Transaction transaction(library, fb::Transaction::Isolation::Snapshot,
                                fb::Transaction::Access::ReadOnly);
    transaction.start();
    BookDescription book;
    book.BookId = bookId;

    fb::Statement row(library, transaction,
                      QStringLiteral("select oldid, bookname, sequence, seqnumber, annotation, lang, "
                                     "srclang, datevisible, datevalue, keywords, coverpage "
                                     "from book where bookid = :bookid"));
    row.setInt(QStringLiteral("bookid"), bookId);
    row.open();
    // No row means the id names no book; this is the std::runtime_error callers must expect.
    if (!row.fetch())
        throw std::runtime_error("The book is not in the library any more");
    readBook(row, book);
    row.close();

    book.Authors = readPersons(library, transaction,
                               QStringLiteral("select a.autorid, firstname, midname, lastname, nickname "
                                              "from autor a, book_autor b "
                                              "where a.autorid = b.autorid and b.bookid = :bookid"),
                               bookId);
    book.Translators = readPersons(library, transaction,
                                   QStringLiteral("select a.translateid, firstname, midname, lastname, "
                                                  "nickname from translate a, book_translate b "
                                                  "where a.translateid = b.translateid "
                                                  "and b.bookid = :bookid"),
                                   bookId);
    book.DocumentAuthors = readPersons(library, transaction,
                                       QStringLiteral("select a.docautorid, firstname, midname, lastname, "
                                                      "nickname from docauthor a, book_docautor b "
                                                      "where a.docautorid = b.docautorid "
                                                      "and b.bookid = :bookid"),
                                       bookId);

    fb::Statement genres(library, transaction,
                         QStringLiteral("select a.genreid, engname, rusname from genre a, book_genre b "
                                        "where a.genreid = b.genreid and b.bookid = :bookid"));
    genres.setInt(QStringLiteral("bookid"), bookId);
    genres.open();
    while (genres.fetch()) {
        // The code is trimmed once and stored both as GenreId and as Name, the value the save
        // later passes to INSERT_GENRE.
        const QString code = text::trim(textOf(genres, "genreid"));
        book.Genres.append({code, textOf(genres, "engname"), textOf(genres, "rusname"), code});
    }
    genres.close();

    fb::Statement docInfo(library, transaction,
                          QStringLiteral("select progused, srcurl, srcocr, datevalue, datetime, "
                                         "\"VERSION\", bookname, publisher, city, \"YEAR\", isbn, path, "
                                         "filename, history, custominfo from docinfo "
                                         "where bookid = :bookid"));
    docInfo.setInt(QStringLiteral("bookid"), bookId);
    docInfo.open();
    // DOCINFO is optional: without a row, the document fields keep their empty defaults and
    // invalid dates.
    if (docInfo.fetch())
        readDocInfo(docInfo, book);
    docInfo.close();
    return book;
}
