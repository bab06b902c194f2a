// The date a description's date value stands for, the same whatever the locale.
#include "Printing.h"

#include "fb2/UBookRead.h"

#include <gtest/gtest.h>

namespace {

TEST(NormalizeDate, ReadsYearFirstAndDayFirstDatesAndDayCounts)
{
    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {
        {"2003-05-01", QDate(2003, 5, 1)},
        {" 2003-05-01\n", QDate(2003, 5, 1)},
        {"2003/5/1", QDate(2003, 5, 1)},
        {"2003.05.01", QDate(2003, 5, 1)},
        {"2003\\05\\01", QDate(2003, 5, 1)},
        {"01.05.2003", QDate(2003, 5, 1)},
        {"1/5/2003", QDate(2003, 5, 1)},
        {"01-05-2003", QDate(2003, 5, 1)},
        {"01.05.03", QDate(2003, 5, 1)},
        {"31.12.99", QDate(1999, 12, 31)},
        {"0", QDate(1899, 12, 30)},
        {"2003", QDate(1905, 6, 25)}, // a bare year is a day count, as it always was
        {"2003-02-30", QDate()},
        {"2003-13-01", QDate()},
        {"2003-05", QDate()},
        {"2003-05/01", QDate()},
        {"203-05-01", QDate()},
        {"1 May 2003", QDate()},
        {"", QDate()},
        {"-5", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tbook::NormalizeDate(c.text), c.date);
    }
}

} // namespace
