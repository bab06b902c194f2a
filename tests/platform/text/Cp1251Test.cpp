/*
 * Checks the conversion between text and code page 1251. It covers exact encoding of Cyrillic and
 * punctuation, a round trip of every defined byte, and fallback forms for characters the code page
 * lacks. It also covers the check of whether text fits the code page, and reading bytes as UTF-8
 * when they are valid UTF-8 and as code page 1251 otherwise.
 */
#include "platform/text/Cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EncodesCyrillicAndPunctuationToTheirBytes)
{
    const QString text = QStringLiteral(u"Аяабв Ёё №5 — «x»");
    const QByteArray bytes("\xC0\xFF\xE0\xE1\xE2 \xA8\xB8 \xB9" "5 \x97 \xABx\xBB");
    EXPECT_EQ(text::toCp1251(text), bytes);
    EXPECT_EQ(text::fromCp1251(bytes), text);
}

TEST(Cp1251, EveryDefinedByteSurvivesARoundTrip)
{
    // Byte to text to byte must give back the same byte, for all 256 values but the skipped one.
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue; // the one byte that code page 1251 leaves undefined
        const QByteArray byte(1, char(b));
        EXPECT_EQ(text::toCp1251(text::fromCp1251(byte)), byte) << "byte " << b;
    }
}

// Characters the code page lacks lose their accents, have ligatures and fractions spelled out, and
// turn dashes and primes into plain forms. Zero-width characters are dropped. A character with no
// close form becomes one ?, so the emoji, two UTF-16 units, gives a single ?.
TEST(Cp1251, CharactersOutsideTheCodePageTakeTheirClosestForm)
{
    const struct
    {
        const char16_t *text;
        const char *bytes;
    } cases[] = {
        {u"Café", "Cafe"},
        {u"Łódź, Øresund, Đorđe", "Lodz, Oresund, Dorde"},
        {u"Straße Müller Ærø œuvre", "Strasse Muller AEro oeuvre"},
        {u"Dvořák Şişli Ångström Ñandú", "Dvorak Sisli Angstrom Nandu"},
        {u"e\u0301 decomposed", "e decomposed"},
        {u"ﬁne ½ x²", "fine 1/2 x2"},
        {u"a\u2010b\u2212c \u2015 \u2032", "a-b-c \x97 '"},
        {u"thin\u2009space\u200Bjoined", "thin spacejoined"},
        {u"Ѐ ѐ Ӂ", "\xC5 \xE5 \xC6"},
        {u"日本 한 \U0001F600 ¿", "?? ? ? ?"},
        {u"Ёж — «№5» …", "\xA8\xE6 \x97 \xAB\xB9" "5\xBB \x85"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text::toCp1251(text), QByteArray(c.bytes));
    }
}

TEST(Cp1251, OnlyTextWithAPlaceInTheCodePageFits)
{
    EXPECT_FALSE(text::fitsCp1251(QStringLiteral(u"日œ")));
    // Café does not fit even though toCp1251 gives a close form: fitting means every character has
    // its own byte in the code page.
    EXPECT_FALSE(text::fitsCp1251(QStringLiteral(u"Café")));
    EXPECT_TRUE(text::fitsCp1251(QStringLiteral(u"Ёё№—€ plain")));
    EXPECT_TRUE(text::fitsCp1251(QString()));
}

TEST(Cp1251, ValidUtf8IsReadAsUtf8AndAnythingElseAsCp1251)
{
    const struct
    {
        QByteArray bytes;
        const char16_t *text;
        bool cp1251;
    } cases[] = {
        {"plain", u"plain", false},
        {"\xD0\xAF\xD0\xB7\xD1\x8B\xD0\xBA", u"Язык", false},
        {"\xDF\xE7\xFB\xEA", u"Язык", true},
        {"cut off \xD0", u"cut off Р", true},
        {"", u"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // cp1251 starts opposite to the expected value, so the check proves the function set it.
        // Empty input is reported as UTF-8, and an input that ends inside a UTF-8 sequence is read
        // whole as code page 1251.
        bool cp1251 = !c.cp1251;
        EXPECT_EQ(text::fromUtf8OrCp1251(c.bytes, &cp1251), QString::fromUtf16(c.text));
        EXPECT_EQ(cp1251, c.cp1251);
    }
}

} // namespace
