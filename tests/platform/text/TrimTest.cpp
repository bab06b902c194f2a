/*
 * Checks that text::trim, trimLeft and trimRight remove spaces and control characters such as tab,
 * CR, LF and 0x01 only from the ends. DEL (0x7f), a no-break space and any blank inside the text
 * stay.
 */
#include "platform/text/Trim.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase
{
    QString input;
    QString both;
    QString left;
    QString right;
};

TEST(Trim, RemovesBlanksAndControlsAtTheEndsOnly)
{
    const QString nbsp(QChar(0x00A0));
    // Each row gives the input, then the expected results of trim, trimLeft and trimRight. In the
    // fourth row the trailing 0x20 goes, but DEL then ends the text, so 0x1f before it stays.
    const TrimCase cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {QString("\t\r\n\x01x\x1f\x7f\x20"), QString("x\x1f\x7f"), QString("x\x1f\x7f "),
         QString("\t\r\n\x01x\x1f\x7f")},
        {nbsp + "x" + nbsp, nbsp + "x" + nbsp, nbsp + "x" + nbsp, nbsp + "x" + nbsp},
        {" " + nbsp + " Я ", nbsp + " Я", nbsp + " Я ", " " + nbsp + " Я"},
    };
    for (const TrimCase &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text::trim(c.input), c.both);
        EXPECT_EQ(text::trimLeft(c.input), c.left);
        EXPECT_EQ(text::trimRight(c.input), c.right);
    }
}

} // namespace
