// A genre list written into the open library's catalogue: all of it or nothing.
#include "OpenLibraryFixture.h"
#include "support/SqlTestHelpers.h"

#include "database/GenreCatalogue.h"
#include "platform/fb/Error.h"

#include <gtest/gtest.h>

namespace {

class GenreImportTest : public OpenLibraryFixture
{
protected:
    Lines catalogue()
    {
        return lines(db(), "SELECT 'G', TRIM(GRGENREID), NAME FROM GRGENRE UNION ALL "
                           "SELECT 'S', TRIM(GENREID), RUSNAME FROM GENRE UNION ALL "
                           "SELECT 'A', TRIM(ALTID), TRIM(GENREID) FROM GENREALT ORDER BY 1, 2");
    }
};

// The old catalogue goes in the same transaction as the new one arrives: a list that fails
// part-way leaves the old catalogue whole.
TEST_F(GenreImportTest, AListThatFailsPartWayLeavesTheOldCatalogueWhole)
{
    openLibrary();
    const Lines before = catalogue();
    ASSERT_FALSE(before.empty());
    GenreCatalogue list;
    list.Groups.push_back({"new_group", "Новая", "New"});
    list.Genres.push_back({"new_group", "new_genre", "Новый", "New"});
    // Longer than GENREALT.ALTID: the engine refuses the row.
    list.Alternates.push_back({"new_group", "new_genre", QString(40, u'a')});

    EXPECT_THROW(BaseWork->ImportGenres(list, true), fb::Error);

    EXPECT_EQ(catalogue(), before);
}

} // namespace
