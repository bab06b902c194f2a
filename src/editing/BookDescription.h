#pragma once
// The catalogue description of one library book as the book-information dialog edits it: the
// BOOK and DOCINFO values, the three person tables, the genres and the cover. Read from the
// library in one piece and handed back whole to the save.
#include "fb2/Person.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace fb {
class Database;
}

// The dialog's person tables take the library's column widths, so that a stored name is shown and
// saved whole.
inline constexpr PersonWidths kBookInfoPersonWidths{20, 30, 40, 40, 125, 125};

// "Last, First Middle" and, when the nick name is not blank, "(Nick)" directly behind; blank parts
// keep their separators.
QString PersonFullName(const Person &person);

struct BookGenre
{
    QString GenreId;
    QString EngName;
    QString RusName;
    // The genre code handed to INSERT_GENRE.
    QString Name;
};

struct BookDescription
{
    int BookId = 0;
    // BOOK.OLDID: the document id the rebuilt file carries.
    QString OldId;

    QString BookName;
    QString Sequence;
    QString SeqNumber;
    QString Keywords;
    QString DateVisible;
    QDate DateValue; // invalid: none
    QString Annotation;
    QString Lang;
    QString SrcLang;

    QString ProgramUsed;
    QString DocDateText;
    QDate DocDateValue; // invalid: none
    QString Version;
    QString History;
    QString PublishBookName;
    QString Publisher;
    QString City;
    QString Year;
    QString Isbn;
    QString SrcUrl;
    QString SrcOcr;
    QString CustomInfo;
    // DOCINFO.PATH and DOCINFO.FILENAME, which the dialog does not show; the save keeps them.
    QString DocPath;
    QString DocFileName;

    // The cover picture to store; empty for none.
    QByteArray Cover;

    // Persons carry the library's id (0 for one that is not in the library yet).
    QList<Person> Authors;
    QList<Person> Translators;
    QList<Person> DocumentAuthors;
    QList<BookGenre> Genres;
};

// Reads the book's description in a read-only transaction of its own. An fb::Error when the
// library cannot be read, a std::runtime_error when there is no such book. A book without
// DOCINFO row, persons or genres gives empty values and lists.
BookDescription LoadBookDescription(fb::Database &library, int bookId);
