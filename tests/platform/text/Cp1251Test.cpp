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
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue; // the one byte that code page 1251 leaves undefined
        const QByteArray byte(1, char(b));
        EXPECT_EQ(text::toCp1251(text::fromCp1251(byte)), byte) << "byte " << b;
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    const QString outside = QStringLiteral(u"日œ");
    EXPECT_EQ(text::toCp1251(QStringLiteral(u"a日bœ")), QByteArray("a?b?"));
    EXPECT_FALSE(text::fitsCp1251(outside));
    EXPECT_FALSE(text::fitsCp1251(QStringLiteral(u"Ёж") + outside));
    EXPECT_TRUE(text::fitsCp1251(QStringLiteral(u"Ёё№—€ plain")));
    EXPECT_TRUE(text::fitsCp1251(QString()));
}

} // namespace
