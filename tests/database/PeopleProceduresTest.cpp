// INSERT_AUTHOR, INSERT_DOCAUTHOR and INSERT_TRANSL: how a book's people are found among those the
// library knows, or made new.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// A person's names as UTF-8 literals; names the import leaves out are empty strings.
struct Person
{
    // Every field defaults to an empty string, so a brace list may give only the leading names.
    const char *last = "";
    const char *first = "";
    const char *middle = "";
    const char *nick = "";
    const char *email = "";
    const char *homepage = "";
};

class PeopleProceduresTest : public testing::Test
{
protected:
    NewLibrary library;
    fb::Database &db() { return library.db(); }

    // Calls INSERT_AUTHOR, INSERT_DOCAUTHOR or INSERT_TRANSL as the import does.
    void insertPerson(const char *procedure, const Person &p, int bookId)
    {
        // Every call passes all seven parameters by name; the procedure's name is pasted into the
        // statement text.
        runSql(db(),
               QStringLiteral("EXECUTE PROCEDURE %1 (:LASTNAME, :FIRSTNAME, :MIDNAME, :NICKNAME, "
                              ":EMAIL, :HOMEPAGE, :BOOKID)")
                   .arg(QLatin1String(procedure)),
               {{QStringLiteral("LASTNAME"), QString::fromUtf8(p.last)},
                {QStringLiteral("FIRSTNAME"), QString::fromUtf8(p.first)},
                {QStringLiteral("MIDNAME"), QString::fromUtf8(p.middle)},
                {QStringLiteral("NICKNAME"), QString::fromUtf8(p.nick)},
                {QStringLiteral("EMAIL"), QString::fromUtf8(p.email)},
                {QStringLiteral("HOMEPAGE"), QString::fromUtf8(p.homepage)},
                {QStringLiteral("BOOKID"), bookId}});
    }

    // Writes a row with a chosen key straight into the table, bypassing the procedures and their
    // generators, and without e-mail or home page.
    void addPerson(const char *table, const char *key, int id, const Person &p)
    {
        runSql(db(),
               QStringLiteral("INSERT INTO %1 (%2, LASTNAME, FIRSTNAME, MIDNAME, NICKNAME) "
                              "VALUES (:ID, :LASTNAME, :FIRSTNAME, :MIDNAME, :NICKNAME)")
                   .arg(QLatin1String(table), QLatin1String(key)),
               {{QStringLiteral("ID"), id},
                {QStringLiteral("LASTNAME"), QString::fromUtf8(p.last)},
                {QStringLiteral("FIRSTNAME"), QString::fromUtf8(p.first)},
                {QStringLiteral("MIDNAME"), QString::fromUtf8(p.middle)},
                {QStringLiteral("NICKNAME"), QString::fromUtf8(p.nick)}});
    }

    // Rows come as BOOKID|key, ordered by both columns, so the comparisons do not depend on the
    // order of inserts.
    Lines links(const char *table, const char *personKey)
    {
        return lines(db(), QStringLiteral("SELECT BOOKID, %1 FROM %2 ORDER BY 1, 2")
                               .arg(QLatin1String(personKey), QLatin1String(table)));
    }
};

// Every field is filled, so the row a procedure makes can be checked column by column.
const Person kTolstoy{"Толстой", "Лев", "Николаевич", "", "lev@example.org", "http://example.org"};

TEST_F(PeopleProceduresTest, AuthorKnownBySynonymIsLinkedToThatAuthorOnly)
{
    addPerson("AUTOR", "AUTORID", 7, {"Твен", "Марк"});
    // An author who carries the synonym's name in his own row is passed over.
    addPerson("AUTOR", "AUTORID", 8, {"Clemens", "Samuel"});
    runSql(db(), QStringLiteral("INSERT INTO AUTOR_SYNONIMS (AUTORID, LASTNAME, FIRSTNAME) "
                                "VALUES (7, 'Clemens', 'Samuel')"));

    // The name is found in AUTOR_SYNONIMS and points to author 7; author 8, whose own row has the
    // same name, gets no link.
    insertPerson("INSERT_AUTHOR", {"Clemens", "Samuel"}, 1);

    EXPECT_EQ(links("BOOK_AUTOR", "AUTORID"), (Lines{"1|7"}));
    EXPECT_EQ(rowCount(db(), QStringLiteral("AUTOR")), 2);
    // No author row was made, so GEN_AUTOR_ID was never advanced and stays at 0.
    EXPECT_EQ(generatorValue(db(), QStringLiteral("GEN_AUTOR_ID")), 0);
}

TEST_F(PeopleProceduresTest, AuthorsOfTheSameNameAreAllLinked)
{
    // Authors 3 and 4 share last and first name and differ in middle name; author 5 has another
    // first name.
    addPerson("AUTOR", "AUTORID", 3, {"Иванов", "Иван", "Петрович"});
    addPerson("AUTOR", "AUTORID", 4, {"Иванов", "Иван", "Сергеевич"});
    addPerson("AUTOR", "AUTORID", 5, {"Иванов", "Пётр"});

    // Middle name, nickname, e-mail and home page play no part.
    insertPerson("INSERT_AUTHOR", {"Иванов", "Иван", "Ильич", "ivan", "x@y.z"}, 1);

    // Both namesakes are linked and 5 is not, and no author row is added.
    EXPECT_EQ(links("BOOK_AUTOR", "AUTORID"), (Lines{"1|3", "1|4"}));
    EXPECT_EQ(rowCount(db(), QStringLiteral("AUTOR")), 3);
}

TEST_F(PeopleProceduresTest, NewAuthorGetsAKeyFromItsGeneratorAndAllNameColumns)
{
    // The first call makes the author with key 1 from GEN_AUTOR_ID; the second finds that row by
    // name, so both books link to key 1.
    insertPerson("INSERT_AUTHOR", kTolstoy, 1);
    insertPerson("INSERT_AUTHOR", kTolstoy, 2);

    // The nickname was empty, so its column shows as an empty field between the bars.
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT AUTORID, FIRSTNAME, MIDNAME, LASTNAME, NICKNAME, "
                                         "EMAIL, HOMEPAGE FROM AUTOR")),
              (Lines{"1|Лев|Николаевич|Толстой||lev@example.org|http://example.org"}));
    EXPECT_EQ(links("BOOK_AUTOR", "AUTORID"), (Lines{"1|1", "2|1"}));
}

TEST_F(PeopleProceduresTest, DocumentAuthorMatchesOnLastFirstAndNickname)
{
    const Person smith{"Smith", "John", "", "js"};
    // Two rows carry identical names and nickname; unlike translators, both are linked.
    addPerson("DOCAUTHOR", "DOCAUTORID", 10, smith);
    addPerson("DOCAUTHOR", "DOCAUTORID", 11, smith);

    insertPerson("INSERT_DOCAUTHOR", smith, 1);
    EXPECT_EQ(links("BOOK_DOCAUTOR", "DOCAUTORID"), (Lines{"1|10", "1|11"}));

    // Another nickname is another person, made with every column given.
    insertPerson("INSERT_DOCAUTHOR", {"Smith", "John", "M", "jsmith", "j@s.org", "s.org"}, 2);
    // The new row takes key 1, because addPerson's keys 10 and 11 did not advance
    // GEN_DOCAUTHOR_ID.
    EXPECT_EQ(links("BOOK_DOCAUTOR", "DOCAUTORID"), (Lines{"1|10", "1|11", "2|1"}));
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT FIRSTNAME, MIDNAME, LASTNAME, NICKNAME, EMAIL, "
                                         "HOMEPAGE FROM DOCAUTHOR WHERE DOCAUTORID = 1")),
              (Lines{"John|M|Smith|jsmith|j@s.org|s.org"}));
    EXPECT_EQ(generatorValue(db(), QStringLiteral("GEN_DOCAUTHOR_ID")), 1);
}

TEST_F(PeopleProceduresTest, TranslatorWithoutNamesOrNicknameIsTranslatorZero)
{
    insertPerson("INSERT_TRANSL", {"", "", "Middle"}, 1);
    // One name alone does not count as a name.
    insertPerson("INSERT_TRANSL", {"Lozinsky", ""}, 2);

    // Both books link to key 0, and no TRANSLATE row is made for them.
    EXPECT_EQ(links("BOOK_TRANSLATE", "TRANSLATEID"), (Lines{"1|0", "2|0"}));
    EXPECT_EQ(rowCount(db(), QStringLiteral("TRANSLATE")), 0);
}

TEST_F(PeopleProceduresTest, TranslatorOfAKnownNameLinksTheFirstMatchOnly)
{
    addPerson("TRANSLATE", "TRANSLATEID", 5, {"Лозинский", "Михаил"});
    addPerson("TRANSLATE", "TRANSLATEID", 6, {"Лозинский", "Михаил"});

    insertPerson("INSERT_TRANSL", {"Лозинский", "Михаил"}, 1);
    // Of the two namesakes 5 and 6, only 5 gets the link.
    EXPECT_EQ(links("BOOK_TRANSLATE", "TRANSLATEID"), (Lines{"1|5"}));

    // An unknown name makes a row with key 1 from the generator, with every column given.
    insertPerson("INSERT_TRANSL", {"Пастернак", "Борис", "Леонидович", "bp", "b@p.ru", "p.ru"}, 2);
    EXPECT_EQ(links("BOOK_TRANSLATE", "TRANSLATEID"), (Lines{"1|5", "2|1"}));
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT FIRSTNAME, MIDNAME, LASTNAME, NICKNAME, EMAIL, "
                                         "HOMEPAGE FROM TRANSLATE WHERE TRANSLATEID = 1")),
              (Lines{"Борис|Леонидович|Пастернак|bp|b@p.ru|p.ru"}));
}

TEST_F(PeopleProceduresTest, TranslatorKnownByNicknameAlone)
{
    // Both rows carry the nickname; when no last and first name are given, the match by nickname
    // links only 9.
    addPerson("TRANSLATE", "TRANSLATEID", 9, {"Real", "Name", "", "Переводчик"});
    addPerson("TRANSLATE", "TRANSLATEID", 10, {"", "", "", "Переводчик"});

    insertPerson("INSERT_TRANSL", {"", "", "", "Переводчик"}, 1);
    EXPECT_EQ(links("BOOK_TRANSLATE", "TRANSLATEID"), (Lines{"1|9"}));

    // A nickname no row has makes a new row with key 1, holding that nickname.
    insertPerson("INSERT_TRANSL", {"", "", "", "Новый"}, 2);
    EXPECT_EQ(links("BOOK_TRANSLATE", "TRANSLATEID"), (Lines{"1|9", "2|1"}));
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT NICKNAME FROM TRANSLATE WHERE TRANSLATEID = 1")),
              (Lines{"Новый"}));
}

} // namespace
