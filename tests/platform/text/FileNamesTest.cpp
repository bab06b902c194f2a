/*
 * Checks the file-name helpers. SanitizeFileName keeps a chosen set of characters and puts one
 * underscore for each other character. decodePath and encodePath turn any byte path into a string
 * and back unchanged. FitFileName shortens a name so that name and extension together stay within
 * a limit in UTF-8 bytes.
 */
#include "platform/text/Cp1251.h"
#include "platform/text/FileNames.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every character that is not kept becomes exactly one underscore, space and dot included. A
// character outside the basic plane counts once.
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
        // The condition spells out the kept set byte by byte. Every byte's character must either
        // stay as it is or become one underscore.
        const bool kept = byte == 33 || byte == 45 || (byte >= '0' && byte <= '9')
                          || (byte >= 'A' && byte <= 'Z') || byte == 95
                          || (byte >= 'a' && byte <= 'z') || byte == 168 || byte == 184
                          || byte >= 192;
        const QString character = text::fromCp1251(QByteArray(1, char(byte)));
        EXPECT_EQ(text::SanitizeFileName(character), kept ? character : QStringLiteral("_"))
            << "byte " << byte;
    }
}

TEST(NativePath, EveryByteStringComesBackAndValidUtf8ReadsAsQtReadsIt)
{
    const struct
    {
        QByteArray bytes;
        bool validUtf8;
    } cases[] = {
        {"", true},
        {"/books/plain name.fb2", true},
        {"/books/caf\xC3\xA9 \xD0\x96 \xF0\x9F\x98\x80.fb2", true},
        {"/books/caf\xE9.fb2", false},                 // Latin-1
        {"/books/\xC2\xE0\xF1\xFF.zip", false},         // cp1251
        {"\xC0\xAF overlong, \xED\xA0\x80 surrogate, \xE2\x82 cut", false},
        {"\xEF\x9E\x80 U+F780 itself", false},
        {"\xFF\xFE\x80\x80", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        // For any bytes, encodePath of decodePath gives them back. Valid UTF-8 decodes as
        // QFile::decodeName does it, and other bytes decode without a replacement character.
        const QString path = text::decodePath(c.bytes);
        EXPECT_EQ(text::encodePath(path), c.bytes);
        if (c.validUtf8)
            EXPECT_EQ(path, QFile::decodeName(c.bytes));
        else
            EXPECT_FALSE(path.contains(QChar::ReplacementCharacter));
    }
    // A byte outside valid UTF-8 becomes U+F700 plus the byte, so 0xE9 gives U+F7E9, and
    // encodePath turns that character back into the single byte. The U+F780 case is listed as not
    // valid, so such a character already in a path also comes back as its own bytes.
    EXPECT_EQ(text::decodePath("caf\xE9"), QStringLiteral(u"caf\uF7E9"));
    EXPECT_EQ(text::encodePath(QStringLiteral(u"Ж\uF7E9")), QByteArray("\xD0\x96\xE9"));
}

TEST(FitFileName, KeepsLongNamesWithinWhatTheFileSystemTakes)
{
    const QString cyrillic(300, QChar(0x0416));
    // 300 Cyrillic letters take 600 UTF-8 bytes. The result keeps the extension and lands within
    // the 10 bytes just below 255.
    const QString fitted = text::FitFileName(cyrillic, ".fb2.zip", 255);
    EXPECT_TRUE(fitted.endsWith(".fb2.zip"));
    EXPECT_LE(fitted.toUtf8().size(), 255);
    EXPECT_GT(fitted.toUtf8().size(), 245);
    EXPECT_EQ(text::FitFileName("short", ".fb2.zip", 255), "short.fb2.zip");
    // 200 bytes minus the 4 of ".zip" leave 196 x's, however long the input.
    EXPECT_EQ(text::FitFileName(QString(33000, u'x'), ".zip", 200), QString(196, u'x') + ".zip");
    // A character outside the basic plane is kept whole or not at all.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x96");
    // Each emoji takes 4 UTF-8 bytes. "ab" plus one emoji is 6 bytes within 7, and a second would
    // make 10. With a limit of 5, "abcd" uses 4, so the emoji is dropped whole.
    EXPECT_EQ(text::FitFileName("ab" + emoji + emoji, "", 7), "ab" + emoji);
    EXPECT_EQ(text::FitFileName("abcd" + emoji, "", 5), "abcd");
}

} // namespace
