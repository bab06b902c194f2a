// UPPERCASE, through which the search table keeps every book's text upper-cased.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh NewLibrary, so UPPERCASE runs on a newly made database, and db() hands
// out that library's connection.
class UppercaseTest : public testing::Test
{
protected:
    NewLibrary library;
    fb::Database &db() { return library.db(); }

    // Selects UPPERCASE of a bound parameter from the one-row RDB$DATABASE, so exactly one value
    // comes back; a QVariant parameter also lets a null be sent.
    QVariant upper(const QVariant &value)
    {
        return scalar(db(), QStringLiteral("SELECT UPPERCASE(:S) FROM RDB$DATABASE"),
                      {{QStringLiteral("S"), value}});
    }
};

TEST_F(UppercaseTest, UpperCasesEveryLetterOfCodePage1251)
{
    struct Case
    {
        QString in, out;
    };
    // Non-letters such as digits, punctuation and typographic signs must pass through unchanged,
    // as must text already upper-case; the input is printed on failure.
    for (const Case &c : {
             Case{QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
                  QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")},
             Case{QStringLiteral("ёлка Ёжик"), QStringLiteral("ЁЛКА ЁЖИК")},
             // Ukrainian, Belarusian and Serbian letters of the code page.
             Case{QStringLiteral("ўіїєґѕјљњћќџђѓ"), QStringLiteral("ЎІЇЄҐЅЈЉЊЋЌЏЂЃ")},
             Case{QStringLiteral("Tolkien, J.R.R. 1954-55 №3 «x»"),
                  QStringLiteral("TOLKIEN, J.R.R. 1954-55 №3 «X»")},
             Case{QStringLiteral("УЖЕ ВЕРХНИЙ"), QStringLiteral("УЖЕ ВЕРХНИЙ")},
             Case{QStringLiteral(""), QStringLiteral("")},
         })
        EXPECT_EQ(upper(c.in).toString().toStdString(), c.out.toStdString()) << c.in.toStdString();
}

TEST_F(UppercaseTest, NullStaysNull)
{
    // An invalid QVariant binds a SQL NULL, and the result must come back as NULL too.
    EXPECT_FALSE(upper(QVariant()).isValid());
}

} // namespace
