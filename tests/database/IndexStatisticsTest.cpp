#include "database/IndexStatistics.h"

#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <gtest/gtest.h>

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
