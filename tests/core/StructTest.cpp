/*
 * Checks TStruct::LengthLeft. It gives 0 when a value exactly fills a known column, the spare room
 * when it fits, and minus the excess when it does not: 120 in BOOKNAME gives -20.
 */
#include "core/UStruct.h"

#include <gtest/gtest.h>

TEST(TStruct, LengthLeftAnswersTheRoomAValueLeaves)
{
    const TStruct columns;
    struct Case {
        const char *field;
        int length;
        int left;
    };
    const Case cases[] = {
        {"BOOKNAME", 120, -20}, {"BOOKNAME", 100, 0},    {"SEQNUMBER", 3, 1},
        {"ANNOTATION", 0, 4096}, {"DOCBOOKNAME", 254, 0}, {"YEAR", 11, -1},
        // Unknown names and names that differ in case count as fitting.
        {"TITLE", 500, 0},      {"bookname", 120, 0},    {" BOOKNAME", 120, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columns.LengthLeft(c.field, c.length), c.left) << c.field << " " << c.length;
}
