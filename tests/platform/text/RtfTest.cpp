// The RTF reader and writer: formatting survives a round trip, rich-edit text in Windows code
// pages reads with its letters, and broken input is read as far as it goes.
#include "platform/text/Rtf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The document's paragraphs joined by line feeds, every character as it is stored (toPlainText
// would turn no-break spaces and line separators into plain ones).
QString storedText(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    return paragraphs.join('\n');
}

QString readPlain(const QByteArray &rtf)
{
    QTextDocument document;
    text::ReadRtf(rtf, document);
    return storedText(document);
}

// The character format of the first character of the document's text.
QTextCharFormat firstCharFormat(const QTextDocument &document)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

struct RoundTrip
{
    const char *name;
    std::function<void(QTextCursor &)> build; // writes "Text" and more in some format
    std::function<void(const QTextDocument &)> check;
};

void PrintTo(const RoundTrip &trip, std::ostream *os)
{
    *os << trip.name;
}

class RtfRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

QTextCharFormat charFormat(const std::function<void(QTextCharFormat &)> &set)
{
    QTextCharFormat format;
    set(format);
    return format;
}

QTextBlockFormat blockFormat(const std::function<void(QTextBlockFormat &)> &set)
{
    QTextBlockFormat format;
    set(format);
    return format;
}

const RoundTrip roundTrips[] = {
    {"font family and size",
     [](QTextCursor &c) { c.insertText("Text", charFormat([](auto &f) { f.setFontFamilies({"Courier New"}); f.setFontPointSize(15.5); })); },
     [](const QTextDocument &d) {
         EXPECT_EQ(firstCharFormat(d).fontFamilies().toStringList(), QStringList{"Courier New"});
         EXPECT_DOUBLE_EQ(firstCharFormat(d).fontPointSize(), 15.5);
     }},
    {"bold, italic, underline, strike",
     [](QTextCursor &c) {
         c.insertText("Text", charFormat([](auto &f) { f.setFontWeight(QFont::Bold); f.setFontItalic(true); f.setFontUnderline(true); f.setFontStrikeOut(true); }));
         c.insertText("plain", QTextCharFormat());
     },
     [](const QTextDocument &d) {
         const QTextCharFormat f = firstCharFormat(d);
         EXPECT_EQ(f.fontWeight(), QFont::Bold);
         EXPECT_TRUE(f.fontItalic() && f.fontUnderline() && f.fontStrikeOut());
         QTextCursor end(const_cast<QTextDocument *>(&d));
         end.movePosition(QTextCursor::End);
         EXPECT_EQ(end.charFormat().fontWeight(), QFont::Normal);
         EXPECT_FALSE(end.charFormat().fontItalic() || end.charFormat().fontUnderline() || end.charFormat().fontStrikeOut());
     }},
    {"text and background colours",
     [](QTextCursor &c) { c.insertText("Text", charFormat([](auto &f) { f.setForeground(QColor(128, 0, 0)); f.setBackground(QColor(255, 255, 0)); })); },
     [](const QTextDocument &d) {
         EXPECT_EQ(firstCharFormat(d).foreground().color(), QColor(128, 0, 0));
         EXPECT_EQ(firstCharFormat(d).background().color(), QColor(255, 255, 0));
     }},
    {"protected text",
     [](QTextCursor &c) {
         QTextCharFormat locked;
         locked.setProperty(text::ProtectedTextProperty, true);
         c.insertText("Text", locked);
         c.insertText(" free", QTextCharFormat());
     },
     [](const QTextDocument &d) {
         EXPECT_TRUE(firstCharFormat(d).boolProperty(text::ProtectedTextProperty));
         QTextCursor end(const_cast<QTextDocument *>(&d));
         end.movePosition(QTextCursor::End);
         EXPECT_FALSE(end.charFormat().boolProperty(text::ProtectedTextProperty));
     }},
    {"hyperlinks",
     [](QTextCursor &c) {
         QTextCharFormat link;
         link.setAnchor(true);
         link.setAnchorHref("https://example.org/a?b=\"c\"&d={e}");
         c.insertText("Text", link);
         c.insertText(" plain", QTextCharFormat());
     },
     [](const QTextDocument &d) {
         EXPECT_TRUE(firstCharFormat(d).isAnchor());
         EXPECT_EQ(firstCharFormat(d).anchorHref(), "https://example.org/a?b=%22c%22&d={e}");
         QTextCursor end(const_cast<QTextDocument *>(&d));
         end.movePosition(QTextCursor::End);
         EXPECT_FALSE(end.charFormat().isAnchor());
     }},
    {"superscript and subscript",
     [](QTextCursor &c) {
         c.insertText("T", charFormat([](auto &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
         c.insertText("2", charFormat([](auto &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
     },
     [](const QTextDocument &d) {
         QTextCursor c(const_cast<QTextDocument *>(&d));
         c.movePosition(QTextCursor::NextCharacter);
         EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
         c.movePosition(QTextCursor::NextCharacter);
         EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
     }},
    {"alignment and indents",
     [](QTextCursor &c) {
         c.setBlockFormat(blockFormat([](auto &f) { f.setAlignment(Qt::AlignHCenter); f.setLeftMargin(48); f.setRightMargin(24); f.setTextIndent(-16); }));
         c.insertText("Text");
         c.insertBlock(blockFormat([](auto &f) { f.setAlignment(Qt::AlignRight); }));
         c.insertText("right");
         c.insertBlock(blockFormat([](auto &f) { f.setAlignment(Qt::AlignJustify); }));
         c.insertText("justified");
     },
     [](const QTextDocument &d) {
         const QTextBlockFormat f = d.begin().blockFormat();
         EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         EXPECT_DOUBLE_EQ(f.leftMargin(), 48);
         EXPECT_DOUBLE_EQ(f.rightMargin(), 24);
         EXPECT_DOUBLE_EQ(f.textIndent(), -16);
         EXPECT_EQ(d.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
         EXPECT_EQ(d.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
     }},
    {"spacing before, after and between lines",
     [](QTextCursor &c) {
         c.setBlockFormat(blockFormat([](auto &f) { f.setTopMargin(8); f.setBottomMargin(4); f.setLineHeight(16, QTextBlockFormat::MinimumHeight); }));
         c.insertText("Text");
         c.insertBlock(blockFormat([](auto &f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); }));
         c.insertText("one and a half");
     },
     [](const QTextDocument &d) {
         const QTextBlockFormat f = d.begin().blockFormat();
         EXPECT_DOUBLE_EQ(f.topMargin(), 8);
         EXPECT_DOUBLE_EQ(f.bottomMargin(), 4);
         EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::MinimumHeight);
         EXPECT_DOUBLE_EQ(f.lineHeight(), 16);
         EXPECT_EQ(d.lastBlock().blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
         EXPECT_DOUBLE_EQ(d.lastBlock().blockFormat().lineHeight(), 150);
     }},
    {"bullets and numbering",
     [](QTextCursor &c) {
         c.insertText("Text");
         c.createList(QTextListFormat::ListDisc);
         c.insertBlock();
         c.insertText("second bullet");
         c.insertBlock(QTextBlockFormat());
         c.insertText("one");
         c.createList(QTextListFormat::ListDecimal);
         c.insertBlock();
         c.insertText("two");
         c.insertBlock(QTextBlockFormat());
         c.insertText("no list");
     },
     [](const QTextDocument &d) {
         const QTextBlock b1 = d.begin(), b2 = b1.next(), n1 = b2.next(), n2 = n1.next();
         ASSERT_TRUE(b1.textList() && n1.textList());
         EXPECT_EQ(b1.textList()->format().style(), QTextListFormat::ListDisc);
         EXPECT_EQ(b1.textList(), b2.textList());
         EXPECT_EQ(n1.textList()->format().style(), QTextListFormat::ListDecimal);
         EXPECT_EQ(n1.textList(), n2.textList());
         EXPECT_EQ(n2.textList()->itemText(n2), "2.");
         EXPECT_EQ(d.lastBlock().textList(), nullptr);
     }},
    {"tabs, line breaks, paragraphs and the characters RTF escapes",
     [](QTextCursor &c) {
         c.insertText(QString("Text\tafter tab") + QChar::LineSeparator + "{braces} and \\ backslash");
         c.insertBlock();
         c.insertBlock();
         c.insertText("after an empty paragraph");
     },
     [](const QTextDocument &d) {
         EXPECT_EQ(d.blockCount(), 3);
         EXPECT_EQ(d.begin().text(), QString("Text\tafter tab") + QChar::LineSeparator + "{braces} and \\ backslash");
         EXPECT_EQ(d.lastBlock().text(), "after an empty paragraph");
     }},
    {"pictures at their shown size",
     [](QTextCursor &c) {
         QImage red(4, 3, QImage::Format_RGB32);
         red.fill(Qt::red);
         c.document()->addResource(QTextDocument::ImageResource, QUrl("red"), red);
         c.insertText("Text ");
         QTextImageFormat picture;
         picture.setName("red");
         picture.setWidth(8);
         picture.setHeight(6);
         c.insertImage(picture);
     },
     [](const QTextDocument &d) {
         QTextCursor c(const_cast<QTextDocument *>(&d));
         c.movePosition(QTextCursor::End);
         const QTextImageFormat picture = c.charFormat().toImageFormat();
         ASSERT_TRUE(picture.isValid());
         EXPECT_DOUBLE_EQ(picture.width(), 8);
         EXPECT_DOUBLE_EQ(picture.height(), 6);
         const QImage image = d.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
         EXPECT_EQ(image.size(), QSize(4, 3));
         EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
     }},
    {"letters beyond ASCII",
     [](QTextCursor &c) { c.insertText(QString::fromUtf8("Text Дмитрий Łódź € 日本 😀")); },
     [](const QTextDocument &d) { EXPECT_EQ(d.toPlainText(), QString::fromUtf8("Text Дмитрий Łódź € 日本 😀")); }},
};

TEST_P(RtfRoundTrip, keepsTheFormattingAndWritesTheSameAgain)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    GetParam().build(cursor);
    const QByteArray written = text::WriteRtf(original);

    QTextDocument read;
    text::ReadRtf(written, read);
    EXPECT_EQ(storedText(read), storedText(original));
    GetParam().check(read);
    EXPECT_EQ(text::WriteRtf(read), written);
}

INSTANTIATE_TEST_SUITE_P(Formatting, RtfRoundTrip, ::testing::ValuesIn(roundTrips));

TEST(RtfWriter, writesTheRichEditFormWithAsciiOnly)
{
    QTextDocument document;
    QTextCursor(&document).insertText(QString::fromUtf8("Ёж"));
    const QByteArray rtf = text::WriteRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("\\u1025\\'a8\\u1078\\'e6")) << rtf.constData();
    for (const char c : rtf)
        EXPECT_LT(uchar(c), 0x80);
}

TEST(RtfReader, readsACyrillicBiographyAsAWindowsRichEditWritesIt)
{
    QFile file(QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/rtf/biography-cp1251.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    text::ReadRtf(file.readAll(), document);

    const QStringList paragraphs = document.toPlainText().split('\n');
    ASSERT_GE(paragraphs.size(), 6);
    EXPECT_EQ(paragraphs[0], QString::fromUtf8("Лев Николаевич Толстой"));
    EXPECT_EQ(paragraphs[1], QString::fromUtf8("Родился 28 августа (9 сентября) 1828 года в имении Ясная Поляна Тульской губернии."));
    EXPECT_EQ(paragraphs[3], QString::fromUtf8("«Война и мир»"));
    EXPECT_EQ(paragraphs[4], QString::fromUtf8("«Анна Каренина» – 1877"));
    EXPECT_EQ(paragraphs[5], QString::fromUtf8("Leo Tolstoy — писатель."));

    const QTextBlock title = document.begin();
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat heading = firstCharFormat(document);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(heading.fontPointSize(), 14);
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{"Arial CYR"});

    const QTextBlock birth = title.next();
    EXPECT_DOUBLE_EQ(birth.blockFormat().textIndent(), 24);
    EXPECT_DOUBLE_EQ(birth.blockFormat().bottomMargin(), 8);
    EXPECT_EQ(birth.begin().fragment().charFormat().foreground().color(), QColor(128, 0, 0));
    EXPECT_TRUE(document.find(QString::fromUtf8("Ясная Поляна")).charFormat().fontItalic());

    const QTextBlock war = birth.next().next();
    ASSERT_NE(war.textList(), nullptr);
    EXPECT_EQ(war.textList(), war.next().textList());
    EXPECT_DOUBLE_EQ(war.blockFormat().leftMargin(), 48);
    EXPECT_TRUE(war.begin().fragment().charFormat().fontUnderline());

    // Written back, it reads again with the same letters.
    QTextDocument again;
    text::ReadRtf(text::WriteRtf(document), again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_TRUE(again.find(QString::fromUtf8("Ясная Поляна")).charFormat().fontItalic());
}

TEST(RtfReader, takesWordsPngPictureAndDropsItsMetafileStandIn)
{
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    QTextDocument document;
    text::ReadRtf("{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip " + png.toHex()
                      + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}{\\pict\\emfblip 0102}b}",
                  document);
    EXPECT_EQ(storedText(document), QString("a") + QChar::ObjectReplacementCharacter + "b");
}

struct Decoding
{
    const char *name;
    QByteArray rtf;
    QString text;
};

void PrintTo(const Decoding &d, std::ostream *os)
{
    *os << d.name;
}

class RtfDecoding : public ::testing::TestWithParam<Decoding>
{
};

TEST_P(RtfDecoding, givesTheLettersTheBytesStandFor)
{
    EXPECT_EQ(readPlain(GetParam().rtf), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, RtfDecoding,
    ::testing::Values(
        Decoding{"ansicpg 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cc\\'e8\\'f0}", QString::fromUtf8("Мир")},
        Decoding{"ansicpg 1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", QString::fromUtf8("café")},
        Decoding{"ansicpg 1250", "{\\rtf1\\ansi\\ansicpg1250 \\'9ar\\'e1pek}", QString::fromUtf8("šrápek")},
        Decoding{"ansicpg 866", "{\\rtf1\\ansi\\ansicpg866 \\'8c\\'a8\\'e0}", QString::fromUtf8("Мир")},
        Decoding{"raw 8-bit bytes in the code page", "{\\rtf1\\ansi\\ansicpg1251 \xcc\xe8\xf0}", QString::fromUtf8("Мир")},
        Decoding{"font charset 204 under ansicpg 1252",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}}\\f0 caf\\'e9 \\f1\\'cc\\'e8\\'f0}",
                 QString::fromUtf8("café Мир")},
        Decoding{"font charset 238", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'b9}", QString::fromUtf8("ą")},
        Decoding{"font charset 0 is Western even under ansicpg 1251",
                 "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Times;}}\\f0 \\'e9t\\'e9}", QString::fromUtf8("été")},
        Decoding{"unicode with its one-byte fallback skipped", "{\\rtf1\\uc1 \\u1052\\'cc\\u1080?\\u1088?}", QString::fromUtf8("Мир")},
        Decoding{"uc2 skips two fallback characters", "{\\rtf1\\uc2 \\u8364\\'80\\'80 euro}", QString::fromUtf8("€ euro")},
        Decoding{"uc0 skips nothing", "{\\rtf1\\uc0 \\u1052 x}", QString::fromUtf8("Мx")},
        Decoding{"uc is kept to its group", "{\\rtf1{\\uc2 \\u1052??}\\u1052?x}", QString::fromUtf8("ММx")},
        Decoding{"negative unicode numbers and surrogate pairs", "{\\rtf1\\uc1 \\u-3?\\u-10179?\\u-8704?}", QString::fromUtf8("\xef\xbf\xbd😀")},
        Decoding{"symbols as control words", "{\\rtf1 a\\emdash b\\endash c\\~d\\lquote e\\rquote\\ldblquote f\\rdblquote\\bullet}",
                 QString::fromUtf8("a—b–c\u00a0d‘e’“f”•")},
        Decoding{"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        Decoding{"line and paragraph breaks", "{\\rtf1 a\\line b\\par c\\tab d}", QString("a") + QChar::LineSeparator + "b\nc\td"},
        Decoding{"table rows as paragraphs of tab-separated cells",
                 "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row\\trowd c\\cell d\\cell\\row}", "a\tb\t\nc\td\t\n"},
        Decoding{"a hyperlink field with a switch keeps its text",
                 "{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \\\\l \"top\" \"http://x/\"}}{\\fldrslt{\\ul go}}}}", "go"},
        Decoding{"field results kept, instructions dropped",
                 "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{site}}} now}", "see site now"}));

struct Broken
{
    const char *name;
    QByteArray rtf;
    QString text; // what is read
};

void PrintTo(const Broken &b, std::ostream *os)
{
    *os << b.name;
}

class RtfBrokenInput : public ::testing::TestWithParam<Broken>
{
};

TEST_P(RtfBrokenInput, isReadAsFarAsItGoes)
{
    EXPECT_EQ(readPlain(GetParam().rtf), GetParam().text);
}

QByteArray deepNesting(int depth)
{
    return "{\\rtf1 a" + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "b}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBrokenInput,
    ::testing::Values(
        Broken{"empty", "", ""},
        Broken{"not RTF at all: plain UTF-8 text", "Просто текст", QString::fromUtf8("Просто текст")},
        Broken{"not RTF at all: plain cp1251 text", "\xcf\xf0\xee\xf1\xf2\xee", QString::fromUtf8("Просто")},
        Broken{"truncated after the header", "{\\rtf1\\ansi{\\fonttbl{\\f0 Ari", ""},
        Broken{"truncated in the text", "{\\rtf1 Hello wor", "Hello wor"},
        Broken{"truncated in a hex escape", "{\\rtf1 ab\\'c", "ab"},
        Broken{"truncated after a backslash", "{\\rtf1 ab\\", "ab"},
        Broken{"bad hex digits", "{\\rtf1 a\\'zzb}", "azzb"},
        Broken{"whatever follows the document's closing brace", "{\\rtf1 a}}}} b}", "a"},
        Broken{"an older, longer text left behind the document", "{\\rtf1 new}\\par old text}", "new"},
        Broken{"unknown optional destination skipped", "{\\rtf1 a{\\*\\secretthing hidden {\\nested too}}b}", "ab"},
        Broken{"unknown plain control words ignored", "{\\rtf1 a\\frobnicate42 b}", "ab"},
        Broken{"huge numbers", "{\\rtf1\\fs999999999999999999999\\li-99999999999999999 a\\u99999999999999?b\\cf88888888888 c}", "abc"},
        Broken{"a huge fallback count", "{\\rtf1\\uc99999999999 \\u1052 0123456789abcdefXYZ}", QString::fromUtf8("МXYZ")},
        Broken{"font and colour indexes that name nothing", "{\\rtf1{\\colortbl ;\\red1;}\\f77\\cf9\\highlight-3 x}", "x"},
        Broken{"binary data of a length beyond the end", "{\\rtf1 a\\bin999999 zzz", "a"},
        Broken{"binary data skipped", "{\\rtf1 a\\bin3 {}\\b}", "ab"},
        Broken{"nesting deeper than the reader follows", deepNesting(100000), "ab"},
        Broken{"nesting the reader follows", deepNesting(50), "adeepb"},
        Broken{"a control word of many letters", "{\\rtf1 " + QByteArray(100000, 'a').prepend("\\") + " x}", "x"}));

} // namespace
