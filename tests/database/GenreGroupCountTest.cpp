// The books of each genre group that the library keeps counted: right after every way the genre
// links and the catalogue change, folded without losing what other writers add, and made in a
// library that did not have them.
#include "LibraryContent.h"
#include "OpenLibraryFixture.h"
#include "support/SqlTestHelpers.h"

#include "database/GenreCatalogue.h"
#include "database/GenreGroupCount.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const TestAuthor Lem{"Лем", "Станислав"};

class GenreGroupCountTest : public OpenLibraryFixture
{
protected:
    // "group|books" of every group with books, counted from the links themselves.
    Lines countedFromLinks()
    {
        return lines(db(), "SELECT TRIM(C.GRGENREID), COUNT(DISTINCT L.BOOKID) FROM GENRE C "
                           "JOIN BOOK_GENRE L ON L.GENREID = C.GENREID "
                           "WHERE C.GRGENREID IS NOT NULL GROUP BY C.GRGENREID ORDER BY 1");
    }

    // The same from the rows the writers added, which the Genres page sums.
    Lines keptCounts()
    {
        return lines(db(), "SELECT TRIM(GRGENREID), SUM(DELTA) FROM GENRE_GROUP_COUNT "
                           "WHERE GRGENREID IS NOT NULL GROUP BY GRGENREID HAVING SUM(DELTA) <> 0 ORDER BY 1");
    }

    bool countedAnewPending()
    {
        return scalar(db(), "SELECT COUNT(*) FROM GENRE_GROUP_COUNT WHERE GRGENREID IS NULL").toInt() > 0;
    }

    // The Genres page's list: "group|books" in the order of the groups' names.
    Lines shownGroups()
    {
        BaseWork->ShowPage(2);
        data::DataSet &groups = dm().qGrGenre;
        groups.close();
        groups.open();
        groups.fetchAll();
        Lines shown;
        for (int row = 0; row < groups.recordCount(); ++row)
            shown.push_back((groups.value(row, "GRGENREID").toString().trimmed() + u'|'
                             + groups.value(row, "CNT").toString())
                                .toStdString());
        return shown;
    }

    void link(int book, const char *genre)
    {
        runSql(db(), "EXECUTE PROCEDURE INSERT_GENRE (:G, :B)", {{"G", genre}, {"B", book}});
    }

    // What saving an edited description does to the links: the procedure drops them all, the
    // program inserts the new genres.
    void saveDescription(int book, const QStringList &genres)
    {
        QString call = "EXECUTE PROCEDURE UPDATEBOOK ('', :B";
        for (int i = 0; i < 28; ++i)
            call += ", NULL";
        runSql(db(), call + ")", {{"B", book}});
        for (const QString &genre : genres)
            link(book, genre.toLatin1().constData());
    }
};

// The groups of the catalogue used here: sf (sf, sf_social, sf_horror), detective (det_classic),
// prose (prose_classic).
TEST_F(GenreGroupCountTest, TheCountsFollowEveryChangeOfTheLinks)
{
    openLibrary();
    ASSERT_FALSE(countedAnewPending());
    const int solaris = addBook(db(), {"Солярис", {Lem}, "", "", {"sf", "sf_social"}});
    const int eden = addBook(db(), {"Эдем", {Lem}, "", "", {"sf", "det_classic"}});
    const int cyberiad = addBook(db(), {"Кибериада", {Lem}, "", "", {"sf_horror"}});
    link(cyberiad, "sf_horror");

    struct Step
    {
        const char *what;
        std::function<void()> change;
        Lines counts;
    };
    const std::vector<Step> steps = {
        {"books imported, two of them with two genres of a group", [] {}, {"detective|1", "sf|3"}},
        {"a description saved with genres of other groups",
         [&] { saveDescription(solaris, {"det_classic", "prose_classic"}); },
         {"detective|2", "prose|1", "sf|2"}},
        {"a description saved with no genre", [&] { saveDescription(eden, {}); }, {"detective|1", "prose|1", "sf|1"}},
        {"one of a book's two links to a genre removed",
         [&] { runSql(db(), "DELETE FROM BOOK_GENRE WHERE BOOKID = :B ROWS 1", {{"B", cyberiad}}); },
         {"detective|1", "prose|1", "sf|1"}},
        {"a link moved to another genre of the same group",
         [&] { runSql(db(), "UPDATE BOOK_GENRE SET GENREID = 'sf' WHERE BOOKID = :B", {{"B", cyberiad}}); },
         {"detective|1", "prose|1", "sf|1"}},
        {"a link moved to a genre of another group",
         [&] { runSql(db(), "UPDATE BOOK_GENRE SET GENREID = 'det_classic' WHERE BOOKID = :B", {{"B", cyberiad}}); },
         {"detective|2", "prose|1"}},
        {"a link moved to another book",
         [&] {
             runSql(db(), "UPDATE BOOK_GENRE SET BOOKID = :E WHERE BOOKID = :B", {{"E", eden}, {"B", cyberiad}});
         },
         {"detective|2", "prose|1"}},
        {"a link to a genre the catalogue does not hold", [&] { link(eden, "no_such_genre"); }, {"detective|2", "prose|1"}},
        {"books deleted", [&] {
             runSql(db(), "EXECUTE PROCEDURE DELBOOK(:B)", {{"B", solaris}});
             runSql(db(), "EXECUTE PROCEDURE DELBOOK(:B)", {{"B", cyberiad}});
         },
         {"detective|1"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(countedFromLinks(), step.counts);
        EXPECT_EQ(keptCounts(), step.counts);
        EXPECT_FALSE(countedAnewPending());
        EXPECT_EQ(shownGroups(), step.counts);
    }
}

TEST_F(GenreGroupCountTest, AChangedCatalogueIsCountedFromTheLinksAndThenKeptAgain)
{
    openLibrary();
    const int solaris = addBook(db(), {"Солярис", {Lem}, "", "", {"sf", "sf_social"}});
    addBook(db(), {"Эдем", {Lem}, "", "", {"sf_horror"}});

    // A genre moved to another group by hand: the page counts from the links until the next fold.
    runSql(db(), "UPDATE GENRE SET GRGENREID = 'prose' WHERE GENREID = 'sf_social'");
    EXPECT_TRUE(countedAnewPending());
    EXPECT_EQ(shownGroups(), (Lines{"prose|1", "sf|2"}));
    link(solaris, "det_classic");
    EXPECT_EQ(shownGroups(), (Lines{"detective|1", "prose|1", "sf|2"}));

    // Loading a catalogue counts anew at once.
    GenreCatalogue catalogue;
    catalogue.Genres.push_back({"detective", "sf_horror", QString::fromUtf8("Ужасы"), "Horror"});
    BaseWork->ImportGenres(catalogue, false);
    EXPECT_FALSE(countedAnewPending());
    EXPECT_EQ(keptCounts(), (Lines{"detective|2", "prose|1", "sf|1"}));
    EXPECT_EQ(shownGroups(), (Lines{"detective|2", "prose|1", "sf|1"}));

    BaseWork->DeleteGenres();
    EXPECT_FALSE(countedAnewPending());
    EXPECT_EQ(shownGroups(), Lines{});
}

TEST_F(GenreGroupCountTest, AFoldKeepsTheSumsAndWhatAnotherWriterAddsMeanwhile)
{
    openLibrary();
    for (int i = 0; i < 3; ++i)
        addBook(db(), {QString::number(i), {Lem}, "", "", {"sf", "det_classic"}});
    const int last = addBook(db(), {"3", {Lem}, "", "", {"sf"}});

    // Another connection links a book to a group being folded, and commits only after the fold.
    fb::Database other;
    other.attach(db().params());
    fb::Transaction writing(other);
    writing.start();
    fb::Statement(other, writing, QStringLiteral("INSERT INTO BOOK_GENRE (BOOKID, GENREID) VALUES (%1, 'det_classic')")
                                      .arg(last))
        .execute();
    database::FoldGenreGroupCount(db());
    writing.commit();

    EXPECT_EQ(rowCount(db(), "GENRE_GROUP_COUNT"), 3);
    EXPECT_EQ(keptCounts(), (Lines{"detective|4", "sf|4"}));
    database::FoldGenreGroupCount(db());
    EXPECT_EQ(rowCount(db(), "GENRE_GROUP_COUNT"), 2);
    EXPECT_EQ(keptCounts(), countedFromLinks());
}

// What a run of the script that stopped before its last trigger left, from nothing at all (a
// library made before the counts were kept) to every object but that trigger.
TEST_F(GenreGroupCountTest, ALibraryWithoutTheCountsGetsThemAtItsFirstOpen)
{
    addBook(db(), {"Солярис", {Lem}, "", "", {"sf", "det_classic"}});
    const char *const leftover[] = {"DROP TABLE GENRE_GROUP_COUNT", "DROP PROCEDURE GENRE_GROUP_LINK_CHANGED",
                                    "DROP PROCEDURE GENRE_GROUP_BOOKS", "DROP PROCEDURE GENRE_GROUP_COUNT_FOLD",
                                    "DROP TRIGGER BOOK_GENRE_GROUP_COUNT"};
    for (int kept = 0; kept <= 5; ++kept) {
        SCOPED_TRACE(kept);
        runSql(db(), "DROP TRIGGER GENRE_GROUP_COUNT_GENRE");
        for (int object = 4; object >= kept; --object)
            runSql(db(), leftover[object]);
        if (kept > 0)
            runSql(db(), "INSERT INTO GENRE_GROUP_COUNT (GRGENREID, DELTA) VALUES ('sf', 7)");

        delete BaseWork;
        openLibrary();
        EXPECT_FALSE(countedAnewPending());
        EXPECT_EQ(keptCounts(), (Lines{"detective|1", "sf|1"}));
        EXPECT_EQ(shownGroups(), (Lines{"detective|1", "sf|1"}));
    }
}

// A view of someone's own on the table of an interrupted run: the engine refuses to drop it, and
// the Genres page counts the links itself.
TEST_F(GenreGroupCountTest, ALibraryWhoseCountsCannotBeMadeCountsTheLinksItself)
{
    addBook(db(), {"Солярис", {Lem}, "", "", {"sf", "det_classic"}});
    runSql(db(), "DROP TRIGGER GENRE_GROUP_COUNT_GENRE");
    runSql(db(), "DROP TRIGGER BOOK_GENRE_GROUP_COUNT");
    runSql(db(), "CREATE VIEW MY_COUNTS AS SELECT GRGENREID FROM GENRE_GROUP_COUNT");
    runSql(db(), "INSERT INTO GENRE_GROUP_COUNT (GRGENREID, DELTA) VALUES ('sf', 7)");

    openLibrary();
    EXPECT_EQ(shownGroups(), (Lines{"detective|1", "sf|1"}));
    addBook(db(), {"Эдем", {Lem}, "", "", {"sf"}});
    EXPECT_EQ(shownGroups(), (Lines{"detective|1", "sf|2"}));
}

} // namespace
