// The rows a new library starts with: the genre catalogue in code page 1251, the user "owner"
// with a hashed empty password, the version row, and nothing else.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/text/Cp1251.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One NewLibrary is built before the suite's first test and dropped after its last. Any test here
// that wrote rows would change what the others read.
class NewLibraryRowsTest : public testing::Test
{
protected:
    // Read-only tests share one library.
    static void SetUpTestSuite() { library = std::make_unique<NewLibrary>(); }
    static void TearDownTestSuite() { library.reset(); }
    static fb::Database &db() { return library->db(); }

    // A static member, defined once outside the class, so that the static set-up and tear-down can
    // reach it.
    static std::unique_ptr<NewLibrary> library;
};

std::unique_ptr<NewLibrary> NewLibraryRowsTest::library;

TEST_F(NewLibraryRowsTest, CatalogueHasItsGroupsGenresAndAlternativeCodes)
{
    // The catalogue has 15 groups, 109 genres and 363 alternative codes.
    EXPECT_EQ(rowCount(db(), QStringLiteral("GRGENRE")), 15);
    EXPECT_EQ(rowCount(db(), QStringLiteral("GENRE")), 109);
    EXPECT_EQ(rowCount(db(), QStringLiteral("GENREALT")), 363);
    // 41 of the genres have no alternative code at all.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM GENRE G WHERE NOT EXISTS "
                                          "(SELECT * FROM GENREALT A WHERE A.GENREID = G.GENREID)"))
                  .toInt(),
              41);
    // Every alternative code leads to a catalogue genre.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM GENREALT A WHERE NOT EXISTS "
                                          "(SELECT * FROM GENRE G WHERE G.GENREID = A.GENREID)"))
                  .toInt(),
              0);
}

TEST_F(NewLibraryRowsTest, CatalogueKeepsItsStoredOrder)
{
    // With no ORDER BY, rows come back in the order they were stored, so first, middle and last
    // show the load order.
    const Lines groups = lines(db(), QStringLiteral("SELECT GRGENREID FROM GRGENRE"));
    ASSERT_EQ(groups.size(), 15u);
    EXPECT_EQ(groups.front(), "sf");
    EXPECT_EQ(groups[5], "children");
    EXPECT_EQ(groups.back(), "home");
    const Lines genres = lines(db(), QStringLiteral("SELECT GENREID FROM GENRE"));
    ASSERT_EQ(genres.size(), 109u);
    EXPECT_EQ(genres.front(), "sf_history");
    EXPECT_EQ(genres[4], "sf_detective");
    EXPECT_EQ(genres.back(), "home");
    const Lines codes = lines(db(), QStringLiteral("SELECT ALTID FROM GENREALT"));
    ASSERT_EQ(codes.size(), 363u);
    EXPECT_EQ(codes.front(), "fantasy_alt_hist");
    EXPECT_EQ(codes[1], "sf_cyber_punk");
    EXPECT_EQ(codes.back(), "women_single");
}

TEST_F(NewLibraryRowsTest, CatalogueSpotRows)
{
    struct Case
    {
        QString sql;
        QVariantMap params;
        Lines expected;
    };
    const QString genre
        = QStringLiteral("SELECT GRGENREID, RUSNAME, ENGNAME FROM GENRE WHERE GENREID = :ID");
    const QString alternative
        = QStringLiteral("SELECT GRGENREID, GENREID FROM GENREALT WHERE ALTID = :ID");
    // Each case is a query, its ID and the expected rows. lines() joins columns with "|".
    const std::vector<Case> cases = {
        {genre, {{"ID", "sf_history"}}, {"sf|Альтернативная история|Alternative history"}},
        {genre, {{"ID", "sf_detective"}}, {"detective|Детективная Фантастика|Detective SF"}},
        {genre, {{"ID", "child_verse"}}, {"poetry|Детские Стихи|Verses"}},
        {genre, {{"ID", "home_crafts"}}, {"home|Хобби, Ремесла|Hobbies & Crafts"}},
        {QStringLiteral("SELECT NAME, ENGNAME FROM GRGENRE WHERE GRGENREID = :ID"),
         {{"ID", "children"}},
         {"Детское|Children's"}},
        // Stored under another group than their genre's.
        {alternative, {{"ID", "teens_sf"}}, {"sf|child_sf"}},
        {alternative, {{"ID", "teens_literature"}}, {"prose|child_prose"}},
        {alternative,
         {{"ID", "outdoors_conservation"}},
         {"nonfiction|nonfiction", "religion|religion_rel"}},
        {alternative, {{"ID", "ref_dict"}}, {"reference|ref_dict"}},
        {alternative, {{"ID", "horror"}}, {"sf|sf_horror"}},
        {alternative, {{"ID", "Christianity"}}, {"religion|religion_rel"}},
        {alternative, {{"ID", "literature_rus_classsic"}}, {"prose|prose_rus_classsic"}},
    };
    // ORDER BY 1, 2 fixes the order of results with more than one row, such as the two rows for
    // outdoors_conservation.
    for (const Case &c : cases)
        EXPECT_EQ(lines(db(), c.sql + QStringLiteral(" ORDER BY 1, 2"), c.params), c.expected)
            << c.params.value(QStringLiteral("ID")).toString().toStdString();
}

TEST_F(NewLibraryRowsTest, CatalogueTextIsStoredAsCodePage1251Bytes)
{
    // A statement of its own in a started transaction gives access to the raw column bytes, which
    // lines() does not show.
    fb::Transaction transaction(db());
    transaction.start();
    fb::Statement statement(db(), transaction,
                            QStringLiteral("SELECT RUSNAME, OCTET_LENGTH(RUSNAME) FROM GENRE "
                                           "WHERE GENREID = 'sf_history'"));
    statement.open();
    ASSERT_TRUE(statement.fetch());
    const QString name = QStringLiteral("Альтернативная история");
    // The stored bytes are exactly the code page 1251 encoding of the name.
    EXPECT_EQ(statement.bytes(0), text::toCp1251(name));
    // Code page 1251 has one byte per letter, so "Альтернативная история" has 22 characters and
    // takes 22 bytes.
    EXPECT_EQ(statement.value(1).toInt(), name.size());
    statement.close();
    transaction.commit();

    // UTF-8 bytes read as code page 1251 would show letters outside these.
    static const QRegularExpression russianText(QStringLiteral("^[А-Яа-яЁё ,.:\\-]+$"));
    Lines names = lines(db(), QStringLiteral("SELECT RUSNAME FROM GENRE"));
    const Lines groupNames = lines(db(), QStringLiteral("SELECT NAME FROM GRGENRE"));
    names.insert(names.end(), groupNames.begin(), groupNames.end());
    for (const std::string &n : names)
        EXPECT_TRUE(russianText.match(QString::fromStdString(n)).hasMatch()) << n;
}

TEST_F(NewLibraryRowsTest, OwnerHasTheEmptyPasswordHashed)
{
    // lines() shows a null column as <null>, so TOKEN is null and the owner has USERID 1 with both
    // flags set.
    EXPECT_EQ(
        lines(db(), QStringLiteral("SELECT USERNAME, OWNER, USERID, CANEDIT, TOKEN FROM USERS")),
        (Lines{"owner|1|1|1|<null>"}));
    const QString hash = scalar(db(), QStringLiteral("SELECT PASS FROM USERS")).toString();
    // An Argon2id hash in the usual "$argon2id$" text form.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    // The empty password verifies, and "owner" does not.
    EXPECT_TRUE(crypto::verifyPassword(hash, QString()));
    EXPECT_FALSE(crypto::verifyPassword(hash, QStringLiteral("owner")));
}

TEST_F(NewLibraryRowsTest, VersionRowInDatabaseMode)
{
    // MOUNT reads empty after the last "|", not "<null>", so it holds no null.
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT VERSION, MODE, MOUNT FROM VERINFO")),
              (Lines{"1.0.0.12|0|"}));
}

TEST_F(NewLibraryRowsTest, EveryOtherTableIsEmpty)
{
    // Every table outside the catalogue, users and version must start with no rows.
    for (const char *table :
         {"BOOK", "BOOK_AUTOR", "BOOK_DOCAUTOR", "BOOK_TRANSLATE", "BOOK_SEQUENCE", "BOOK_GENRE",
          "DOCINFO", "SEQUENCES", "AUTOR", "AUTOR_SYNONIMS", "TRANSLATE", "DOCAUTHOR", "NOTES",
          "CITATE", "HISTORY", "TOREAD", "GRADE", "ERRORS"})
        EXPECT_EQ(rowCount(db(), QString::fromLatin1(table)), 0) << table;
}

// Writing tests: each gets a library of its own.
class NewLibraryKeysTest : public testing::Test
{
protected:
    // Each test in this class builds a library of its own, because these tests insert rows and
    // draw keys.
    NewLibrary library;
    fb::Database &db() { return library.db(); }
};

TEST_F(NewLibraryKeysTest, TriggersDrawMissingKeysFromTheirGenerators)
{
    struct Case
    {
        const char *table;
        const char *key;
        qint64 expected;
    };
    // The shipped owner holds USERID 1, so the first new user gets 2.
    for (const Case &c :
         {Case{"CITATE", "ID", 1}, Case{"DOCINFO", "DOCID", 1}, Case{"ERRORS", "ID", 1},
          Case{"HISTORY", "ID", 1}, Case{"NOTES", "ID", 1}, Case{"USERS", "USERID", 2},
          Case{"AUTOR_SYNONIMS", "ID", 1}, Case{"TOREAD", "ID", 1}}) {
        // DEFAULT VALUES leaves the key null, so the table's trigger fills it from its generator,
        // and RETURNING shows the value drawn.
        const QVariant key = scalar(
            db(), QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(c.table, c.key));
        EXPECT_EQ(key.toLongLong(), c.expected) << c.table;
    }
    // A key that is given stays.
    EXPECT_EQ(
        scalar(db(), QStringLiteral("INSERT INTO NOTES (ID) VALUES (50) RETURNING ID")).toInt(),
        50);
}

TEST_F(NewLibraryKeysTest, KeyProceduresDrawFromTheGeneratorsTheProceduresShare)
{
    // Each select from BOOKID moves GEN_BOOK_ID on by one. The two calls give 1 and then 2.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ID FROM BOOKID")).toInt(), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ID FROM BOOKID")).toInt(), 2);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ID FROM TRANSLATEID")).toInt(), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ID FROM AUTORID")).toInt(), 1);
    // After two draws from BOOKID and one each from the others, the generators read 2, 1 and 1.
    EXPECT_EQ(generatorValue(db(), QStringLiteral("GEN_BOOK_ID")), 2);
    EXPECT_EQ(generatorValue(db(), QStringLiteral("GEN_TRANSLATE_ID")), 1);
    EXPECT_EQ(generatorValue(db(), QStringLiteral("GEN_AUTOR_ID")), 1);
}

TEST_F(NewLibraryKeysTest, BooleanDomainDefaultsToZeroAndTakesOnlyZeroOrOne)
{
    // READED is left out, so it takes the domain's default of 0.
    runSql(db(), QStringLiteral("INSERT INTO TOREAD (USERID, BOOKID) VALUES (1, 1)"));
    EXPECT_EQ(lines(db(), QStringLiteral("SELECT READED FROM TOREAD")), (Lines{"0"}));
    runSql(db(), QStringLiteral("INSERT INTO TOREAD (USERID, BOOKID, READED) VALUES (1, 2, 1)"));
    // 2, -1 and null are all refused. The domain takes only 0 and 1 and does not allow null.
    for (const QVariant &bad : {QVariant(2), QVariant(-1), QVariant()})
        EXPECT_THROW(runSql(db(), QStringLiteral("INSERT INTO ERRORS (CONVERT) VALUES (:V)"),
                            {{QStringLiteral("V"), bad}}),
                     fb::Error)
            << bad.toString().toStdString();
}

} // namespace
