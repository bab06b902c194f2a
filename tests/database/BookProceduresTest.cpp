// INSERT_GENRE, INSERT_SEQUENCE, DELBOOK and UPDATEBOOK: a book's genres and sequence, its
// deletion and the saving of its edited description.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// gtest builds a fresh fixture for every test, so each test works on its own NewLibrary and sees
// none of the rows another test added.
class BookProceduresTest : public testing::Test
{
protected:
    NewLibrary library;
    fb::Database &db() { return library.db(); }

    // The procedure returns nothing the tests use; its effect is read back through the BOOK_GENRE
    // rows for bookId.
    void insertGenre(const QString &code, int bookId)
    {
        runSql(db(), QStringLiteral("EXECUTE PROCEDURE INSERT_GENRE (:GENRENAME, :BOOKID)"),
               {{QStringLiteral("GENRENAME"), code}, {QStringLiteral("BOOKID"), bookId}});
    }

    // This is the procedure's returned value, read through scalar, which the tests compare with
    // the SEQUENCEID the book ends up linked to.
    qint64 insertSequence(const QString &name, int bookId)
    {
        return scalar(db(),
                      QStringLiteral("EXECUTE PROCEDURE INSERT_SEQUENCE (:SEQUENCE, :BOOKID)"),
                      {{QStringLiteral("SEQUENCE"), name}, {QStringLiteral("BOOKID"), bookId}})
            .toLongLong();
    }

    // The table and column names are placed into the SQL text with arg, because identifiers cannot
    // be bound as parameters; only the book id is a parameter. ORDER BY 1 makes the result order
    // stable, so several links compare as a sorted list such as {"10", "11"}.
    Lines bookLinks(const char *table, const char *column, int bookId)
    {
        return lines(db(),
                     QStringLiteral("SELECT %1 FROM %2 WHERE BOOKID = :B ORDER BY 1")
                         .arg(QLatin1String(column), QLatin1String(table)),
                     {{QStringLiteral("B"), bookId}});
    }
};

// A code that is a catalogue genre links to itself. Otherwise it links to every genre that lists
// it as an alternative code, and an unknown or empty code links to "Not defined".
TEST_F(BookProceduresTest, GenreCodeIsFoundInTheCatalogueOrAmongTheAlternativeCodes)
{
    struct Case
    {
        QString code;
        Lines genres;
    };
    // "horror" maps to a different code (sf_horror), and "literature_rus_classsic" maps to an
    // existing catalogue genre. Both show that the alternative-code lookup replaces the given code
    // rather than adding it.
    const std::vector<Case> cases = {
        {QStringLiteral("sf_history"), {"sf_history"}},
        {QStringLiteral("prose_rus_classsic"), {"prose_rus_classsic"}},
        {QStringLiteral("horror"), {"sf_horror"}},
        {QStringLiteral("literature_rus_classsic"), {"prose_rus_classsic"}},
        // An alternative code listed under two genres.
        {QStringLiteral("outdoors_conservation"), {"nonfiction", "religion_rel"}},
        // A catalogue genre that is also an alternative code is taken from the catalogue once.
        {QStringLiteral("ref_dict"), {"ref_dict"}},
        {QStringLiteral("no_such_genre"), {"Not defined"}},
        {QStringLiteral(""), {"Not defined"}},
    };
    // Each case gets a new book id (1 to 8), so links made by an earlier case cannot appear in a
    // later case's result.
    int bookId = 0;
    for (const Case &c : cases) {
        insertGenre(c.code, ++bookId);
        // The code is streamed into the failure message, so a failing case names which input went
        // wrong.
        EXPECT_EQ(bookLinks("BOOK_GENRE", "GENREID", bookId), c.genres) << c.code.toStdString();
    }
}

// The first call with a new name makes a SEQUENCES row with id 1. The second call with the same
// name returns that id instead of making another row.
TEST_F(BookProceduresTest, SequenceIsMadeOnceAndSharedByName)
{
    EXPECT_EQ(insertSequence(QStringLiteral("Хроники Амбера"), 1), 1);
    EXPECT_EQ(insertSequence(QStringLiteral("Хроники Амбера"), 2), 1);
    // A different name makes the next row, id 2.
    EXPECT_EQ(insertSequence(QStringLiteral("Дюна"), 3), 2);
    // Books without a sequence share one row with an empty name.
    EXPECT_EQ(insertSequence(QStringLiteral(""), 4), 3);
    EXPECT_EQ(insertSequence(QStringLiteral(""), 5), 3);

    // Exactly three rows show that the repeated names, including the empty one, did not make
    // duplicates.
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT SEQUENCEID, SEQUENCE FROM SEQUENCES ORDER BY 1")),
              (Lines{"1|Хроники Амбера", "2|Дюна", "3|"}));
    EXPECT_EQ(
        lines(db(), QStringLiteral("SELECT BOOKID, SEQUENCEID FROM BOOK_SEQUENCE ORDER BY 1")),
        (Lines{"1|1", "2|1", "3|2", "4|3", "5|3"}));
}

// Rows 10 and 11 are inserted with explicit ids and the same name. The procedure links the book to
// both and returns the last one, 11.
TEST_F(BookProceduresTest, SequenceOfSeveralRowsLinksEveryOneAndReturnsTheLast)
{
    runSql(db(),
           QStringLiteral("INSERT INTO SEQUENCES (SEQUENCEID, SEQUENCE) VALUES (10, 'Twin')"));
    runSql(db(),
           QStringLiteral("INSERT INTO SEQUENCES (SEQUENCEID, SEQUENCE) VALUES (11, 'Twin')"));

    EXPECT_EQ(insertSequence(QStringLiteral("Twin"), 1), 11);
    EXPECT_EQ(bookLinks("BOOK_SEQUENCE", "SEQUENCEID", 1), (Lines{"10", "11"}));
    // The generator is still 0, which shows the procedure found the existing rows and did not make
    // a new one.
    EXPECT_EQ(generatorValue(db(), QStringLiteral("GEN_SEQUENCES_ID")), 0);
}

// A book with a row in every table that refers to books, and a second book like it.
void addBookWithEverything(fb::Database &db, int bookId)
{
    // Every statement below binds the same :B, so one parameter map serves the whole list.
    const QVariantMap book{{QStringLiteral("B"), bookId}};
    // DOCINFO is inserted twice, giving the book two document-info rows. The tables fall into two
    // groups: the book and its own links, and the per-user rows (notes, citations, history,
    // to-read, grades) that DELBOOK is expected to keep.
    for (const char *sql : {
             "INSERT INTO BOOK (BOOKID, BOOKNAME) VALUES (:B, 'Title')",
             "INSERT INTO BOOK_AUTOR (BOOKID, AUTORID) VALUES (:B, 1)",
             "INSERT INTO BOOK_GENRE (BOOKID, GENREID) VALUES (:B, 'sf')",
             "INSERT INTO BOOK_SEQUENCE (BOOKID, SEQUENCEID) VALUES (:B, 1)",
             "INSERT INTO BOOK_DOCAUTOR (BOOKID, DOCAUTORID) VALUES (:B, 1)",
             "INSERT INTO BOOK_TRANSLATE (BOOKID, TRANSLATEID) VALUES (:B, 1)",
             "INSERT INTO DOCINFO (BOOKID) VALUES (:B)",
             "INSERT INTO DOCINFO (BOOKID) VALUES (:B)",
             "INSERT INTO NOTES (BOOKID, USERID) VALUES (:B, 1)",
             "INSERT INTO CITATE (BOOKID, USERID) VALUES (:B, 1)",
             "INSERT INTO HISTORY (BOOKID, USERID, READED) VALUES (:B, 1, 1)",
             "INSERT INTO TOREAD (BOOKID, USERID) VALUES (:B, 1)",
             "INSERT INTO GRADE (BOOKID, POINT) VALUES (:B, 5)",
         })
        runSql(db, QString::fromLatin1(sql), book);
}

// DELBOOK removes the book, its link rows and its DOCINFO rows. It keeps the readers' rows and the
// author, sequence, translator and document-author rows, even when these no longer have any book.
TEST_F(BookProceduresTest, DeletedBookLeavesItsReadersDataAndItsPeople)
{
    // Rows with id 1 in the referenced tables are shared by both books' links.
    runSql(db(), QStringLiteral("INSERT INTO AUTOR (AUTORID, LASTNAME) VALUES (1, 'A')"));
    runSql(db(), QStringLiteral("INSERT INTO SEQUENCES (SEQUENCEID, SEQUENCE) VALUES (1, 'S')"));
    runSql(db(), QStringLiteral("INSERT INTO TRANSLATE (TRANSLATEID, LASTNAME) VALUES (1, 'T')"));
    runSql(db(), QStringLiteral("INSERT INTO DOCAUTHOR (DOCAUTORID, LASTNAME) VALUES (1, 'D')"));
    addBookWithEverything(db(), 1);
    // A second, identical book shows the delete touches only the id it is given.
    addBookWithEverything(db(), 2);

    runSql(db(), QStringLiteral("EXECUTE PROCEDURE DELBOOK (:BOOKID)"),
           {{QStringLiteral("BOOKID"), 1}});

    // Book 1 is gone from every table in this list, while book 2 still has rows there, so the
    // delete did not spread by table.
    for (const char *table : {"BOOK", "BOOK_AUTOR", "BOOK_GENRE", "BOOK_SEQUENCE", "BOOK_DOCAUTOR",
                              "BOOK_TRANSLATE", "DOCINFO"}) {
        EXPECT_EQ(bookLinks(table, "BOOKID", 1), Lines{}) << table;
        EXPECT_FALSE(bookLinks(table, "BOOKID", 2).empty()) << table;
    }
    // Each per-user table still holds book 1's single row, even though the book itself is gone.
    for (const char *table : {"NOTES", "CITATE", "HISTORY", "TOREAD", "GRADE"})
        EXPECT_EQ(bookLinks(table, "BOOKID", 1), Lines{"1"}) << table;
    // One row each shows DELBOOK does not remove an author, sequence, translator or document
    // author that has lost its book.
    for (const char *table : {"AUTOR", "SEQUENCES", "TRANSLATE", "DOCAUTHOR"})
        EXPECT_EQ(rowCount(db(), QString::fromLatin1(table)), 1) << table;
}

// Book 1 starts with an old file name, content and sequence link, plus three DOCINFO rows. Book 2
// is an untouched neighbour used to show that UPDATEBOOK stays within its own book.
class UpdateBookTest : public BookProceduresTest
{
protected:
    // Calls UPDATEBOOK as the description save does, with every parameter named.
    void updateBook(int bookId, const QString &sequence, const QVariant &fileName)
    {
        // The call runs in its own transaction and commits, so the checks that follow see the
        // procedure's changes.
        fb::Transaction transaction(db());
        transaction.start();
        fb::Statement call(
            db(), transaction,
            QStringLiteral(
                "EXECUTE PROCEDURE UPDATEBOOK (:GENRELIST, :BOOKID, :ANNOTATION, :KEYWORDS, "
                ":DATEVALUE, :DATEVISIBLE, :LANG, :SRCLANG, :SEQUENCE, :SEQNUMBER, :BOOKNAME, "
                ":FILENAME, :AUTORLIST, :COVERPAGE, :TEXT, :PROGUSED, :SRCURL, :SRCOCR, "
                ":DOCDATEVALUE, :DATETIME, :VERSION, :DOCBOOKNAME, :PUBLISHER, :CITY, :YEAR, "
                ":ISBN, :PATH, :DOCFILENAME, :HISTORY, :CUSTOMINFO)"));
        call.setString(QStringLiteral("GENRELIST"), QStringLiteral("Фэнтези"));
        call.setInt(QStringLiteral("BOOKID"), bookId);
        call.setString(QStringLiteral("ANNOTATION"), QStringLiteral("Аннотация"));
        call.setString(QStringLiteral("KEYWORDS"), QStringLiteral("магия"));
        // DATEVALUE should come back as "1970-01-02" in the BOOK row.
        call.setDate(QStringLiteral("DATEVALUE"), QDate(1970, 1, 2));
        call.setString(QStringLiteral("DATEVISIBLE"), QStringLiteral("1970"));
        call.setString(QStringLiteral("LANG"), QStringLiteral("ru"));
        call.setString(QStringLiteral("SRCLANG"), QStringLiteral("en"));
        call.setString(QStringLiteral("SEQUENCE"), sequence);
        call.setString(QStringLiteral("SEQNUMBER"), QStringLiteral("2"));
        call.setString(QStringLiteral("BOOKNAME"), QStringLiteral("Ружья Авалона"));
        // The tests pass an invalid QVariant here to store NULL;
        // BookRowTakesEveryValueAndNullClearsTheFile expects FILENAME to read "<null>".
        call.setValue(QStringLiteral("FILENAME"), fileName);
        call.setString(QStringLiteral("AUTORLIST"), QStringLiteral("Роджер Желязны"));
        // The size 8 is given explicitly because the literal contains a zero byte, which would
        // otherwise end the array early.
        call.setBlob(QStringLiteral("COVERPAGE"), QByteArray("\xFF\xD8\x00\x01jpeg", 8));
        // TEXT is NULL, so the 'zip bytes' that SetUp stored should read back as "<null>".
        call.setNull(QStringLiteral("TEXT"));
        call.setString(QStringLiteral("PROGUSED"), QStringLiteral("editor"));
        call.setString(QStringLiteral("SRCURL"), QStringLiteral("http://src"));
        call.setString(QStringLiteral("SRCOCR"), QStringLiteral("ocr"));
        call.setDate(QStringLiteral("DOCDATEVALUE"), QDate(2005, 4, 19));
        call.setString(QStringLiteral("DATETIME"), QStringLiteral("19.04.2005"));
        call.setString(QStringLiteral("VERSION"), QStringLiteral("1.1"));
        call.setString(QStringLiteral("DOCBOOKNAME"), QStringLiteral("Издание"));
        call.setString(QStringLiteral("PUBLISHER"), QStringLiteral("АСТ"));
        call.setString(QStringLiteral("CITY"), QStringLiteral("Москва"));
        call.setString(QStringLiteral("YEAR"), QStringLiteral("2001"));
        call.setString(QStringLiteral("ISBN"), QStringLiteral("5-17-000000-0"));
        call.setString(QStringLiteral("PATH"), QStringLiteral("path"));
        call.setString(QStringLiteral("DOCFILENAME"), QStringLiteral("book.fb2"));
        call.setString(QStringLiteral("HISTORY"), QStringLiteral("правка"));
        call.setString(QStringLiteral("CUSTOMINFO"), QStringLiteral("custom"));
        call.execute();
        transaction.commit();
    }

    // addBookWithEverything already gives book 1 two DOCINFO rows; the extra insert makes three,
    // so "exactly one" afterwards shows UPDATEBOOK replaces them all.
    void SetUp() override
    {
        addBookWithEverything(db(), 1);
        // These old values are what UPDATEBOOK must overwrite: a file name, content, and sequence
        // 1.
        runSql(db(), QStringLiteral("UPDATE BOOK SET FILENAME = 'Author/old.fb2.zip', "
                                    "TEXT = 'zip bytes', SEQUENCEID = 1 WHERE BOOKID = 1"));
        runSql(db(), QStringLiteral("INSERT INTO DOCINFO (BOOKID) VALUES (1)"));
        addBookWithEverything(db(), 2);
    }
};

// After the update, book 1's author, genre, document-author and translator links are gone. Its
// DOCINFO rows shrink to one row that holds the values passed in.
TEST_F(UpdateBookTest, DropsTheLinksAndLeavesExactlyOneDocumentInfoRow)
{
    updateBook(1, QStringLiteral("Хроники Амбера"), QStringLiteral("Author/new.fb2.zip"));

    for (const char *table : {"BOOK_AUTOR", "BOOK_GENRE", "BOOK_DOCAUTOR", "BOOK_TRANSLATE"})
        EXPECT_EQ(bookLinks(table, "BOOKID", 1), Lines{}) << table;
    // YEAR is quoted so it is read as the column name and not as the keyword.
    EXPECT_EQ(lines(db(), QStringLiteral(
                              "SELECT BOOKID, PROGUSED, SRCURL, SRCOCR, DATEVALUE, DATETIME, "
                              "VERSION, BOOKNAME, PUBLISHER, CITY, \"YEAR\", ISBN, PATH, FILENAME, "
                              "HISTORY, CUSTOMINFO FROM DOCINFO WHERE BOOKID = 1")),
              (Lines{"1|editor|http://src|ocr|2005-04-19|19.04.2005|1.1|Издание|АСТ|Москва|2001|"
                     "5-17-000000-0|path|book.fb2|правка|custom"}));
    // The other book keeps everything.
    EXPECT_EQ(bookLinks("DOCINFO", "BOOKID", 2).size(), 2u);
    // Book 2 keeps its author link to author 1, just as it keeps both of its DOCINFO rows.
    EXPECT_EQ(bookLinks("BOOK_AUTOR", "AUTORID", 2), (Lines{"1"}));
}

// Every BOOK column takes the value passed to UPDATEBOOK. A NULL file name clears FILENAME, and a
// NULL TEXT clears the content.
TEST_F(UpdateBookTest, BookRowTakesEveryValueAndNullClearsTheFile)
{
    updateBook(1, QStringLiteral("Хроники Амбера"), QVariant());

    EXPECT_EQ(
        lines(db(), QStringLiteral(
                        "SELECT GENRELIST, ANNOTATION, KEYWORDS, DATEVALUE, DATEVISIBLE, LANG, "
                        "SRCLANG, SEQUENCE, SEQNUMBER, BOOKNAME, FILENAME, AUTORLIST, TEXT "
                        "FROM BOOK WHERE BOOKID = 1")),
        (Lines{"Фэнтези|Аннотация|магия|1970-01-02|1970|ru|en|Хроники Амбера|2|"
               "Ружья Авалона|<null>|Роджер Желязны|<null>"}));
    // Casting to VARCHAR with the OCTETS charset reads the cover blob as raw bytes, so the zero
    // and high bytes compare exactly.
    EXPECT_EQ(
        scalar(db(), QStringLiteral("SELECT CAST(COVERPAGE AS VARCHAR(16) CHARACTER SET OCTETS) "
                                    "FROM BOOK WHERE BOOKID = 1"))
            .toByteArray(),
        QByteArray("\xFF\xD8\x00\x01jpeg", 8));
}

// Sequence 7 is inserted with an explicit id, so the generator is untouched. "Хроники Амбера",
// which has no row yet, then gets id 1 from the generator.
TEST_F(UpdateBookTest, SequenceIsFoundOrMadeAndLinked)
{
    runSql(db(), QStringLiteral("INSERT INTO SEQUENCES (SEQUENCEID, SEQUENCE) VALUES (7, 'Дюна')"));

    updateBook(1, QStringLiteral("Дюна"), QVariant());
    // The sequence is written both as the BOOK_SEQUENCE link and as BOOK.SEQUENCEID, and the link
    // to sequence 1 from SetUp is replaced.
    EXPECT_EQ(bookLinks("BOOK_SEQUENCE", "SEQUENCEID", 1), (Lines{"7"}));
    EXPECT_EQ(bookLinks("BOOK", "SEQUENCEID", 1), (Lines{"7"}));

    updateBook(1, QStringLiteral("Хроники Амбера"), QVariant());
    // Changing the sequence replaces the link instead of adding a second one.
    EXPECT_EQ(bookLinks("BOOK_SEQUENCE", "SEQUENCEID", 1), (Lines{"1"}));
    EXPECT_EQ(bookLinks("BOOK", "SEQUENCEID", 1), (Lines{"1"}));
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT SEQUENCE FROM SEQUENCES WHERE SEQUENCEID = 1")),
              (Lines{"Хроники Амбера"}));
}

} // namespace
