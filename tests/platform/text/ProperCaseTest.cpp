/*
 * Checks text::ProperCase on a table of inputs: every letter is lowered, and each letter that
 * starts the text or follows a character of the delimiter string is raised, with no character
 * moved or expanded.
 */
#include "platform/text/ProperCase.h"

#include <gtest/gtest.h>

namespace {

struct ProperCaseCase
{
    QString input;
    QString delimiters;
    QString expected;
};

TEST(ProperCase, LowersAllAndRaisesTheFirstLetterOfEachWord)
{
    // Only the listed delimiters start words: the apostrophe, and the hyphen under " ,;", leave
    // the next letter lower.
    const ProperCaseCase cases[] = {
        {"the GREAT gatsby", " ", "The Great Gatsby"},
        {"sci-fi,space", " ,;", "Sci-fi,Space"},
        {"star-wars", " ,-", "Star-Wars"},
        {"alpha,beta", " ,-", "Alpha,Beta"},
        {"alpha,beta", " -", "Alpha,beta"},
        {"  two  blanks ", " ", "  Two  Blanks "},
        {"ВОЙНА и мир", " ", "Война И Мир"},
        {"ёлка", " ", "Ёлка"},
        {"", " ", ""},
        {"o'neil mcDONALD", " ", "O'neil Mcdonald"},
    };
    for (const ProperCaseCase &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text::ProperCase(c.input, c.delimiters), c.expected);
    }
}

TEST(ProperCase, KeepsEveryCharacterInItsPlace)
{
    // "ß" would become "SS" in a whole-string upper-casing.
    EXPECT_EQ(text::ProperCase(QString::fromUtf8("ß straße"), " "), QString::fromUtf8("ß Straße"));
}

} // namespace
