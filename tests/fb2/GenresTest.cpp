// The genre-list reader on small genre lists written by hand.
#include "fb2/UGenres.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/genres/") + QString::fromLatin1(name);
}

QStringList rows(const TGenres &g)
{
    QStringList out;
    for (const GenreGroupRow &r : g.Groups)
        out << "group " + r.grgenreid + "|" + r.name + "|" + r.engname;
    for (const GenreRow &r : g.Genres)
        out << "genre " + r.grgenreid + "|" + r.genreid + "|" + r.rusname + "|" + r.engname;
    for (const GenreAltRow &r : g.Alternates)
        out << "alt " + r.grgenreid + "|" + r.genreid + "|" + r.altid;
    return out;
}

TEST(Genres, ReadsGroupsGenresAndAlternativeCodesWithTheirTitlesPerRow)
{
    TGenres genres;
    genres.Load(fixture("one-group.xml"));
    EXPECT_EQ(genres.Status, 0);
    // A title in a language written in capitals is no title; a genre-alt without a value gives
    // an empty code; each genre has only its own titles.
    EXPECT_EQ(rows(genres), (QStringList{
                                "group sf_all|Фантастика|Science Fiction",
                                "genre sf_all|sf_space|Космическая фантастика|Space Science Fiction",
                                "genre sf_all|sf_history||Alternative History",
                                "alt sf_all|sf_space|sf_cosmos",
                                "alt sf_all|sf_space|space_opera",
                                "alt sf_all|sf_history|sf_althist",
                                "alt sf_all|sf_history|",
                            }));
}

TEST(Genres, TakesTheFirstAttributeAsTheCodeCutsLongTextsAndLeavesOutElementsWithoutCode)
{
    TGenres genres;
    genres.Load(fixture("two-groups.xml"));
    EXPECT_EQ(genres.Status, 0);
    ASSERT_EQ(genres.Groups.size(), 2u);
    EXPECT_EQ(genres.Groups[1].grgenreid, "det_all"); // named "code", not "value"
    EXPECT_EQ(genres.Groups[1].name, "");
    ASSERT_EQ(genres.Genres.size(), 3u);
    EXPECT_EQ(genres.Genres[2].genreid, "det_a_code_longer_than_tw"); // 25 characters
    // The group without an attribute and the genre with a blank code.
    EXPECT_EQ(genres.Skipped, 2);
}

TEST(Genres, AFileThatIsNotWellFormedLoadsNothingAndSaysWhy)
{
    TGenres genres;
    genres.Load(fixture("broken.xml"));
    EXPECT_EQ(genres.Status, TGenres::ParseError);
    EXPECT_FALSE(genres.LastError.isEmpty());
    EXPECT_FALSE(genres.LastError.endsWith('\n'));
    EXPECT_TRUE(rows(genres).isEmpty());

    TGenres missing;
    missing.Load(fixture("no-such-file.xml"));
    EXPECT_EQ(missing.Status, TGenres::ParseError);
}

} // namespace
