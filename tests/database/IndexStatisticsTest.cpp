#include "database/IndexStatistics.h"

#include "OpenLibraryFixture.h"
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <gtest/gtest.h>

namespace {

const QString BookKeyFigure = "select rdb$statistics from rdb$indices where rdb$index_name = 'PK_BOOK'";

// Books with keys from the library's own generator, as the import adds them.
void addBooks(fb::Database &db, int count)
{
    runSql(db, "execute block (n integer = :N) as declare i integer = 0; begin "
               "while (i < n) do begin "
               "insert into book (bookid, bookname) values (gen_id(gen_book_id, 1), 'Книга'); "
               "i = i + 1; end end",
           {{"N", count}});
}

} // namespace

// Indexes are made on empty tables, so their selectivity reads 0 until it is computed again;
// the engine then picks its plans from real figures.
TEST(IndexStatistics, RecomputingGivesTheIndexesOfAFilledLibraryRealFigures)
{
    NewLibrary library;
    library.db().executeImmediate("execute block as declare i integer = 0; begin "
                                  "while (i < 500) do begin "
                                  "insert into book_autor (bookid, autorid) values (:i, mod(:i, 50)); "
                                  "i = i + 1; end end");
    const QString selectivity =
        "select rdb$statistics from rdb$indices where rdb$index_name = 'BOOK_AUTOR_IDX1'";
    EXPECT_EQ(scalar(library.db(), selectivity).toDouble(), 0.0);

    database::RecomputeIndexStatistics(library.db());

    EXPECT_NEAR(scalar(library.db(), selectivity).toDouble(), 1.0 / 50, 1e-6);
}

TEST(IndexStatistics, FiguresGoStaleWhenTheBooksMoreThanDoubleSinceTheyWereComputed)
{
    NewLibrary library;
    fb::Database &db = library.db();
    EXPECT_FALSE(database::IndexStatisticsStale(db)) << "an empty library has nothing to measure";

    addBooks(db, 3);
    EXPECT_TRUE(database::IndexStatisticsStale(db)) << "filled since it was made empty";
    EXPECT_TRUE(database::RefreshStaleIndexStatistics(db));
    EXPECT_NEAR(scalar(db, BookKeyFigure).toDouble(), 1.0 / 3, 1e-6);
    EXPECT_FALSE(database::IndexStatisticsStale(db));

    addBooks(db, 3);
    EXPECT_FALSE(database::RefreshStaleIndexStatistics(db)) << "twice as many books plan alike";
    EXPECT_NEAR(scalar(db, BookKeyFigure).toDouble(), 1.0 / 3, 1e-6);

    addBooks(db, 1);
    EXPECT_TRUE(database::IndexStatisticsStale(db));
}

// The generator only ever grows: books deleted after they were drawn are counted, and a library
// that holds no more books than it was measured with is left alone.
TEST(IndexStatistics, KeysDrawnForBooksSinceDeletedDoNotMakeTheFiguresStale)
{
    NewLibrary library;
    fb::Database &db = library.db();
    addBooks(db, 4);
    database::RecomputeIndexStatistics(db);
    addBooks(db, 20);
    runSql(db, "delete from book where bookid > 4");

    EXPECT_FALSE(database::IndexStatisticsStale(db));
}

namespace {
class IndexStatisticsOpenTest : public OpenLibraryFixture
{
};
} // namespace

// A library filled by another program, or by a run that ended before it measured, is measured
// when it opens.
TEST_F(IndexStatisticsOpenTest, OpeningALibraryFilledSinceItsFiguresComputesThemAnew)
{
    addBooks(db(), 5);
    openLibrary();
    ASSERT_TRUE(dm().DataBaseMain.isConnected());
    EXPECT_NEAR(scalar(db(), BookKeyFigure).toDouble(), 1.0 / 5, 1e-6);
    EXPECT_TRUE(logText().isEmpty());
}
