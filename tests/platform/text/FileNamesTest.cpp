#include "platform/text/Cp1251.h"
#include "platform/text/FileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(SanitizeFileName, KeepsLettersDigitsAndFewSignsAndReplacesTheRestOneForOne)
{
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {"", ""},
        {"!-_09AZaz", "!-_09AZaz"},
        {QStringLiteral(u"Иванов_Иван. Война и мир"), QStringLiteral(u"Иванов_Иван__Война_и_мир")},
        {"C:\\dir/a?b*c\"<>|", "C__dir_a_b_c____"},
        {"\t\r\n\x7f", "____"},
        {QStringLiteral(u"ЁёЎЄІ«»—…№"), QStringLiteral(u"Ёё________")},
        {QStringLiteral(u"é日"), "__"},
        {QStringLiteral(u"a\U0001F600b"), "a_b"}, // one character, though two UTF-16 units
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text::SanitizeFileName(c.input), c.expected);
    }
}

TEST(SanitizeFileName, KeepsExactlyTheChosenCodePage1251Characters)
{
    for (int byte = 1; byte < 256; ++byte) {
        const bool kept = byte == 33 || byte == 45 || (byte >= '0' && byte <= '9')
                          || (byte >= 'A' && byte <= 'Z') || byte == 95
                          || (byte >= 'a' && byte <= 'z') || byte == 168 || byte == 184
                          || byte >= 192;
        const QString character = text::fromCp1251(QByteArray(1, char(byte)));
        EXPECT_EQ(text::SanitizeFileName(character), kept ? character : QStringLiteral("_"))
            << "byte " << byte;
    }
}

} // namespace
