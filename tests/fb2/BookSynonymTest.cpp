// The authors' synonym search in the library.
#include "Fb2Files.h"
#include "Printing.h"

#include "fb2/AuthorSynonyms.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// SetUp builds both tables and starts the transaction that every insert and every Tbook in these
// tests shares.
class BookSynonyms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AUTOR's email and home-page columns, at 125 characters, are wider than the reader's cuts
        // of 30 and 50, so the cut after the lookup is visible.
        library.db().executeImmediate(
            "create table AUTOR (AUTORID INTEGER, FIRSTNAME VARCHAR(20), MIDNAME VARCHAR(30), "
            "LASTNAME VARCHAR(40), NICKNAME VARCHAR(40), EMAIL VARCHAR(125), "
            "HOMEPAGE VARCHAR(125))");
        // The synonym LASTNAME column is 20 wide, half of AUTOR's 40. A longer last name in a book
        // therefore never equals a stored synonym.
        library.db().executeImmediate(
            "create table AUTOR_SYNONIMS (AUTORID INTEGER, FIRSTNAME VARCHAR(20), "
            "LASTNAME VARCHAR(20), NICKNAME VARCHAR(40), ID INTEGER)");
        transaction.start();
    }

    void addAuthor(int id, const Person &p)
    {
        fb::Statement insert(library.db(), transaction,
                             "insert into AUTOR values (:id, :first, :mid, :last, :nick, :email, "
                             ":home)");
        insert.setInt("id", id);
        insert.setString("first", p.FirstName);
        insert.setString("mid", p.MidName);
        insert.setString("last", p.LastName);
        insert.setString("nick", p.NickName);
        insert.setString("email", p.Email);
        insert.setString("home", p.HomePage);
        insert.execute();
    }

    void addSynonym(int authorId, const QString &first, const QString &last)
    {
        fb::Statement insert(library.db(), transaction,
                             "insert into AUTOR_SYNONIMS (AUTORID, FIRSTNAME, LASTNAME, ID) "
                             "values (:id, :first, :last, :id)");
        insert.setInt("id", authorId);
        insert.setString("first", first);
        insert.setString("last", last);
        insert.execute();
    }

    QString bookWithAuthors(const QString &authors)
    {
        const QString description = titleInfo(authors + "<book-title>T</book-title>");
        return writeFile(dir, fb2Document(description).toUtf8());
    }

    // All three name elements are always written, with an empty nickname when none is given. A
    // name without a nickname still has one, present and empty.
    static QString author(const QString &first, const QString &last, const QString &nick = {})
    {
        return "<author><first-name>" + first + "</first-name><last-name>" + last
               + "</last-name><nickname>" + nick + "</nickname></author>";
    }

    // library must stay declared before transaction. Members are built in declaration order, and
    // transaction's initializer calls library.db().
    TempDatabase library;
    fb::Transaction transaction{library.db()};
    QTemporaryDir dir;
};

TEST_F(BookSynonyms, AuthorsListedAsSynonymsBecomeTheirCanonicalAuthor)
{
    addAuthor(1, person("Иван", "Петрович", "Петров-Водкин", "vanya", QString(60, u'h'),
                        QString(40, u'e')));
    addSynonym(1, "Ваня", "Петров");
    // This synonym points at an author row that does not exist. The test expects such a match to
    // give a record with all six parts empty.
    addSynonym(99, "Orphan", "Name"); // no AUTOR row 99
    const QString longLast(35, u'L');

    // Tbook is given the database and the transaction here, so its parse looks up each author's
    // synonym.
    Tbook book(bookWithAuthors(author("Ваня", "Петров", "nick") + author("ваня", "Петров")
                               + author("Orphan", "Name", "kept?") + author("Plain", "Author", "pa")
                               + author("Long", longLast)),
               &library.db(), &transaction);
    book.Parse();

    ASSERT_EQ(book.Status, Tbook::StatusParsed) << book.LastError.toStdString();
    EXPECT_EQ(book.Authors,
              (QList<Person>{
                  // the six names of the author's row, cut to the reader's widths
                  person("Иван", "Петрович", "Петров-Водкин", "vanya", QString(50, u'h'),
                         QString(30, u'e')),
                  person("ваня", "", "Петров"), // names match case-sensitively
                  Person(),                     // the synonym's author is gone: all six empty
                  person("Plain", "", "Author", "pa"),
                  person("Long", "", longLast), // longer than the synonym column: simply no match
              }));
    EXPECT_EQ(book.BookTitle, "T");
}

// Without the synonym table the lookup fails. The result is an element error, not an XML error:
// LastError names the author's tag path and ParseErrorReason stays empty.
TEST_F(BookSynonyms, ADatabaseErrorIsAnElementErrorNamingTheAuthorsStep)
{
    library.db().executeImmediate("drop table AUTOR_SYNONIMS");
    Tbook book(bookWithAuthors(author("A", "B")), &library.db(), &transaction);
    book.Parse();

    EXPECT_EQ(book.Status, Tbook::StatusElementError);
    EXPECT_FALSE(book.Parsed);
    EXPECT_EQ(book.LastError, "Error parsing: tag <description/title-info/author>");
    EXPECT_EQ(book.ParseErrorReason, "");
    EXPECT_EQ(book.Authors, QList<Person>{person("A", "", "B")}) << "what was read stays";
    EXPECT_EQ(book.BookTitle, "") << "nothing after the failed step is read";
}

TEST_F(BookSynonyms, OneSearchServesManyBooksAndAFailedPreparationIsTriedAgain)
{
    // The second of the two statements fails to prepare: the pair must be prepared anew.
    library.db().executeImmediate("drop table AUTOR");
    AuthorSynonyms synonyms(library.db(), transaction);
    Tbook before(bookWithAuthors(author("Ваня", "Петров")), synonyms);
    before.Parse();
    ASSERT_EQ(before.Status, Tbook::StatusElementError);

    library.db().executeImmediate(
        "create table AUTOR (AUTORID INTEGER, FIRSTNAME VARCHAR(20), MIDNAME VARCHAR(30), "
        "LASTNAME VARCHAR(40), NICKNAME VARCHAR(40), EMAIL VARCHAR(125), HOMEPAGE VARCHAR(125))");
    addAuthor(1, person("Иван", "", "Петров"));
    addSynonym(1, "Ваня", "Петров");
    // Two books go through the one AuthorSynonyms object. Each must resolve the synonym and keep
    // its other author as read.
    const QStringList others{"Plain", "Second"};
    for (const QString &other : others) {
        Tbook book(bookWithAuthors(author("Ваня", "Петров") + author(other, "Author")), synonyms);
        book.Parse();
        ASSERT_EQ(book.Status, Tbook::StatusParsed) << book.LastError.toStdString();
        EXPECT_EQ(book.Authors, (QList<Person>{person("Иван", "", "Петров"), person(other, "", "Author")}));
    }
}

} // namespace
