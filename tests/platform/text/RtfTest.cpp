// The RTF reader and writer: formatting, lists, tables and pictures survive a round trip, the
// documents of Word and WordPad read with what they hold, rich-edit text in Windows code pages
// reads with its letters, and broken input is read as far as it goes.
#include "platform/text/RichDocument.h"
#include "platform/text/Rtf.h"
#include "support/DocumentPictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QtEndian>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The document's paragraphs joined by line feeds, every character as it is stored (toPlainText
// would turn no-break spaces and line separators into plain ones).
QString storedText(const QTextDocument &document)
{
    // Joining with '\n' gives one line per block. An empty paragraph, such as the one before a
    // table at the start, shows as an empty line, and the expected strings spell it out.
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    return paragraphs.join('\n');
}

QString readPlain(const QByteArray &rtf)
{
    // A fresh document for each call means every case reads into a document with no earlier text.
    // The decoding and broken-input cases compare only this text.
    text::RichDocument document;
    text::ReadRtf(rtf, document);
    return storedText(document);
}

// The character format of the first character of the document's text.
QTextCharFormat firstCharFormat(const QTextDocument &document)
{
    // The const_cast only lets QTextCursor take the document, and nothing is changed. charFormat
    // reports the format of the character before the cursor, so stepping over one character gives
    // the first character's own format.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

QByteArray fixture(const QString &name)
{
    // A file that cannot be opened gives an empty array, which reads as an empty document. The
    // case then fails on its checks instead of stopping.
    QFile file(QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/rtf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray encoded(const QImage &image, const char *format)
{
    // The image is written through a QBuffer into bytes. A BMP made here begins with the 14-byte
    // file header, and callers cut it off with mid(14) to get the bitmap form that \dibitem0
    // pictures carry.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, Qt::GlobalColor color)
{
    // RGB32 has no transparency, so pixelColor of a filled pixel compares equal to the plain Qt
    // colour it was filled with.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage shown(const QTextDocument &document, const QTextImageFormat &picture)
{
    // A picture is shown through the image resource named in its format. A null image means no
    // resource holds that name.
    return document.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
}

// What a reader sees of the document, a line to a paragraph: its table cell, its list and
// number, its indents, and each run's text with every character format RTF carries here; a
// picture by its kind, a digest of its bytes and its size.
QStringList describe(const QTextDocument &document)
{
    // Two documents describe alike only when they agree on table structure, lists, indents,
    // character formats and picture bytes. The round-trip tests compare describe() of a document
    // with describe() of its rewrite.
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        // currentTable finds the table holding the block, and cellAt with the block's position
        // gives its cell. The cell's place, spans and background go into the line, along with the
        // table's border and each column width.
        if (QTextTable *table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            line += QString("[cell %1,%2 %3x%4 %5 border %6 widths").arg(cell.row()).arg(cell.column())
                        .arg(cell.rowSpan()).arg(cell.columnSpan()).arg(cell.format().background().color().name())
                        .arg(table->format().border());
            // Raw values of fixed lengths are pixels, so any change of a column's width between
            // reads shows in the line.
            for (const QTextLength &width : table->format().columnWidthConstraints())
                line += ' ' + QString::number(width.rawValue());
            line += "] ";
        }
        // The list's style is printed as its enum number, and the item text is the one Qt gives,
        // prefix and suffix included.
        if (QTextList *list = block.textList())
            line += QString("[list %1 %2] ").arg(list->format().style()).arg(list->itemText(block));
        const QTextBlockFormat para = block.blockFormat();
        // The left margin, first-line indent and alignment flags, together with the list's indent,
        // fix where the paragraph's text stands.
        line += QString("[%1 %2 %3] ").arg(para.leftMargin()).arg(para.textIndent()).arg(int(para.alignment()));
        // A block's length counts its closing separator, so a length of 1 means no text. The block
        // char format then records the point size that typed text would take there.
        if (block.length() == 1)
            line += QString("{empty %1pt}").arg(block.charFormat().fontPointSize());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A picture is one character of an image format. It is described by its kind, a SHA-1
            // of its stored bytes and its shown size, not by the decoded image, so kinds that Qt
            // cannot draw still compare.
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                const QByteArray digest = QCryptographicHash::hash(image.property(text::PictureDataProperty).toByteArray(),
                                                                   QCryptographicHash::Sha1).toHex();
                line += QString("{picture %1 %2 %3x%4}").arg(image.property(text::PictureKindProperty).toString(), digest)
                            .arg(image.width()).arg(image.height());
                continue;
            }
            // A run with no family falls back to the document's default family, so naming the
            // default and naming none describe alike. A weight above Medium counts as bold, and
            // the letters after it mark italic, underline, hidden, disabled and protected.
            line += QString("{%1 %2pt %3%4%5%6%7%8%9 %10}")
                        .arg(f.fontFamilies().toStringList().value(0, document.defaultFont().family()))
                        .arg(f.fontPointSize())
                        .arg(f.fontWeight() > QFont::Medium ? "b" : "")
                        .arg(f.fontItalic() ? "i" : "")
                        .arg(f.fontUnderline() ? "u" : "")
                        .arg(f.boolProperty(text::HiddenTextProperty) ? "v" : "")
                        .arg(f.boolProperty(text::DisabledTextProperty) ? "d" : "")
                        .arg(f.boolProperty(text::ProtectedTextProperty) ? "p" : "")
                        .arg(f.foreground().color().name())
                        .arg(it.fragment().text());
        }
        lines.append(line);
    }
    return lines;
}

// One round-trip case: build fills a fresh RichDocument through a cursor, and check looks at the
// document read back from its RTF.
struct RoundTrip
{
    const char *name;
    std::function<void(QTextCursor &)> build; // writes "Text" and more in some format
    std::function<void(const QTextDocument &)> check;
};

// gtest finds PrintTo for the parameter type, so failures name the case instead of dumping its
// bytes.
void PrintTo(const RoundTrip &trip, std::ostream *os)
{
    *os << trip.name;
}

// The whole case is in the parameter; the fixture adds nothing.
class RtfRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

// Applies set to a default format, so each case can give its format as a one-line lambda with an
// auto parameter.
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

// Most cases begin their text with "Text", so firstCharFormat looks at the run the case formats.
// Every case must also write the same bytes again once it has been read.
const RoundTrip roundTrips[] = {
    {"font family and size",
     [](QTextCursor &c) { c.insertText("Text", charFormat([](auto &f) { f.setFontFamilies({"Courier New"}); f.setFontPointSize(15.5); })); },
     [](const QTextDocument &d) {
         // RTF gives font sizes in half points, so 15.5 is a size it can hold exactly, and it must
         // come back unrounded.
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
         // The plain run after the formatted one must come back with each attribute off. The
         // writer therefore has to end bold, italic, underline and strike-out, not only begin
         // them.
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
         // The target holds quotes and braces, which delimit the instruction's argument and RTF
         // groups, and also an ampersand.
         link.setAnchorHref("https://example.org/a?b=\"c\"&d={e}");
         c.insertText("Text", link);
         c.insertText(" plain", QTextCharFormat());
     },
     [](const QTextDocument &d) {
         EXPECT_TRUE(firstCharFormat(d).isAnchor());
         // The quotes come back as %22, while the braces and the ampersand stay as given. The read
         // document already holds that form, so writing it again still matches the first write.
         EXPECT_EQ(firstCharFormat(d).anchorHref(), "https://example.org/a?b=%22c%22&d={e}");
         QTextCursor end(const_cast<QTextDocument *>(&d));
         end.movePosition(QTextCursor::End);
         EXPECT_FALSE(end.charFormat().isAnchor());
     }},
    {"hyperlinks to pages and places with letters beyond ASCII",
     [](QTextCursor &c) {
         c.insertText("Text ");
         // The targets are a whole address, an address with a place after '#', places alone, a '#'
         // with nothing after it, and a place holding a second '#'. Each must come back unchanged
         // after the writer splits address and place and the reader joins them again.
         for (const char *target : {"http://ru.wikipedia.org/wiki/Пушкин", "http://x/Pushkin#Biography", "#works",
                                    "#Биография", "http://x/страница#глава", "http://x/page#", "#a#b"}) {
             QTextCharFormat link;
             link.setAnchor(true);
             link.setAnchorHref(QString::fromUtf8(target));
             c.insertText(QString::fromUtf8(target), link);
             c.insertText(" ", QTextCharFormat());
         }
     },
     [](const QTextDocument &d) {
         // Each link's text is its own target, so find() lands on the run that carries it.
         for (const char *target : {"http://ru.wikipedia.org/wiki/Пушкин", "http://x/Pushkin#Biography", "#works",
                                    "#Биография", "http://x/страница#глава", "http://x/page#", "#a#b"})
             EXPECT_EQ(d.find(QString::fromUtf8(target)).charFormat().anchorHref(), QString::fromUtf8(target));
     }},
    {"superscript and subscript",
     [](QTextCursor &c) {
         // Two runs of one character each, so the cursor steps below read the alignment of each
         // one in turn.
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
         // A minimum height of 16 and a proportional height of 150 percent cover the two kinds of
         // line height; each paragraph must keep its own.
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
         // createList after the text makes the current paragraph the first item. A plain
         // insertBlock continues that list, while insertBlock(QTextBlockFormat()) starts a
         // paragraph of no list.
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
         // b1 and b2 are the bullets, n1 and n2 the numbers, and the last block is "no list".
         const QTextBlock b1 = d.begin(), b2 = b1.next(), n1 = b2.next(), n2 = n1.next();
         ASSERT_TRUE(b1.textList() && n1.textList());
         EXPECT_EQ(b1.textList()->format().style(), QTextListFormat::ListDisc);
         EXPECT_EQ(b1.textList(), b2.textList());
         EXPECT_EQ(n1.textList()->format().style(), QTextListFormat::ListDecimal);
         EXPECT_EQ(n1.textList(), n2.textList());
         // The second decimal item reads "2." after the round trip, so the list is read back as
         // one list and not as one list per paragraph.
         EXPECT_EQ(n2.textList()->itemText(n2), "2.");
         EXPECT_EQ(d.lastBlock().textList(), nullptr);
     }},
    {"tabs, line breaks, paragraphs and the characters RTF escapes",
     [](QTextCursor &c) {
         // QChar::LineSeparator is the break inside a paragraph. The braces and the backslash are
         // the characters of RTF syntax, so the writer must escape them.
         c.insertText(QString("Text\tafter tab") + QChar::LineSeparator + "{braces} and \\ backslash");
         // The two insertBlock calls leave an empty paragraph between the first and the last, so
         // the document has three blocks.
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
         // The image is 4x3 while the picture is shown at 8x6. The check can therefore tell the
         // shown size from the pixel size, and both must survive.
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
    {"hidden and disabled text",
     [](QTextCursor &c) {
         QTextCharFormat hidden, disabled;
         hidden.setProperty(text::HiddenTextProperty, true);
         disabled.setProperty(text::DisabledTextProperty, true);
         c.insertText("Text", hidden);
         c.insertText(" greyed", disabled);
         c.insertText(" plain", QTextCharFormat());
     },
     [](const QTextDocument &d) {
         EXPECT_TRUE(firstCharFormat(d).boolProperty(text::HiddenTextProperty));
         EXPECT_FALSE(firstCharFormat(d).boolProperty(text::DisabledTextProperty));
         EXPECT_TRUE(d.find("greyed").charFormat().boolProperty(text::DisabledTextProperty));
         EXPECT_FALSE(d.find("greyed").charFormat().boolProperty(text::HiddenTextProperty));
         EXPECT_FALSE(d.find("plain").charFormat().boolProperty(text::HiddenTextProperty));
     }},
    {"pictures of every kind with their bytes",
     [](QTextCursor &c) {
         c.insertText("Text");
         // Each picture is given as its kind words, its raw bytes and its shown size, and the
         // reader must hand the kind and bytes back unchanged. Arrays with zero bytes inside get
         // an explicit length, because the constructor without one stops at the first zero. The
         // \dibitem0 bitmap is the BMP without its file header.
         const text::Picture kept[] = {
             {"\\wmetafile8\\picw2540\\pich1270", QByteArray("\x01\x00\x09\x00metafile", 14), QSizeF(96, 48)},
             {"\\emfblip\\picw100\\pich100", QByteArray("\x01\x00\x00\x00enhanced"), QSizeF(20, 20)},
             {"\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw8\\pich2", QByteArray("\xff\x00\x0f\xf0", 4), QSizeF(8, 2)},
             {"\\macpict\\picw10\\pich10", QByteArray("quickdraw"), QSizeF(10, 10)},
             {"\\dibitem0", encoded(filled(3, 2, Qt::green), "BMP").mid(14), QSizeF(6, 4)},
             {"\\jpegblip", encoded(filled(4, 4, Qt::blue), "JPEG"), QSizeF(4, 4)}};
         for (const text::Picture &picture : kept)
             text::InsertPicture(c, picture);
     },
     [](const QTextDocument &d) {
         const QList<QTextImageFormat> found = documentPictures(d);
         ASSERT_EQ(found.size(), 6);
         // Picture 0 keeps its \picw and \pich words in its kind, and its shown size of 96 by 48
         // separately in the format.
         EXPECT_EQ(found[0].property(text::PictureKindProperty).toByteArray(), "\\wmetafile8\\picw2540\\pich1270");
         EXPECT_EQ(found[0].property(text::PictureDataProperty).toByteArray(), QByteArray("\x01\x00\x09\x00metafile", 14));
         EXPECT_DOUBLE_EQ(found[0].width(), 96);
         EXPECT_DOUBLE_EQ(found[0].height(), 48);
         EXPECT_EQ(found[2].property(text::PictureDataProperty).toByteArray(), QByteArray("\xff\x00\x0f\xf0", 4));
         // What Qt cannot draw shows as a box; a bitmap without its file header is drawn.
         EXPECT_FALSE(shown(d, found[3]).isNull());
         EXPECT_EQ(shown(d, found[4]).pixelColor(1, 1), QColor(Qt::green));
         // The shown width of 6 is kept although the bitmap is 3 pixels wide: the format's size
         // and the image's size are separate.
         EXPECT_DOUBLE_EQ(found[4].width(), 6);
         EXPECT_EQ(shown(d, found[5]).size(), QSize(4, 4));
     }},
    {"numbered lists with their own text around the number",
     [](QTextCursor &c) {
         QTextListFormat letters;
         letters.setStyle(QTextListFormat::ListLowerAlpha);
         // The prefix and suffix wrap the number, so the items read "(a)", "(b)" and so on.
         letters.setNumberPrefix("(");
         letters.setNumberSuffix(")");
         // ListStartProperty is carried as a property of its own. Qt's itemText does not use it,
         // which is why the second item reads "(b)" rather than "(d)", while the start of 3 is
         // checked as the property.
         letters.setProperty(text::ListStartProperty, 3);
         c.insertText("Text");
         c.createList(letters);
         c.insertBlock();
         c.insertText("second");
         c.insertBlock(QTextBlockFormat());
         c.insertText("roman");
         // A list created on the last paragraph makes "roman" the first upper-roman item, "I.".
         c.createList(QTextListFormat::ListUpperRoman);
     },
     [](const QTextDocument &d) {
         const QTextBlock first = d.begin();
         ASSERT_NE(first.textList(), nullptr);
         EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListLowerAlpha);
         EXPECT_EQ(first.textList()->itemText(first.next()), "(b)");
         EXPECT_EQ(first.textList()->format().intProperty(text::ListStartProperty), 3);
         ASSERT_NE(d.lastBlock().textList(), nullptr);
         EXPECT_EQ(d.lastBlock().textList()->itemText(d.lastBlock()), "I.");
     }},
    {"a numbered list goes on counting after a paragraph of no list",
     [](QTextCursor &c) {
         c.insertText("Text");
         QTextList *list = c.createList(QTextListFormat::ListDecimal);
         c.insertBlock(QTextBlockFormat());
         c.insertText("between");
         c.insertBlock();
         c.insertText("two");
         // Adding "two" back to the first list after "between", a paragraph of no list, makes it
         // that list's second item, "2.". The circle and square lists cover the bullet styles
         // besides the disc.
         list->add(c.block());
         c.insertBlock(QTextBlockFormat());
         c.insertText("circle");
         c.createList(QTextListFormat::ListCircle);
         c.insertBlock(QTextBlockFormat());
         c.insertText("square");
         c.createList(QTextListFormat::ListSquare);
     },
     [](const QTextDocument &d) {
         const QTextBlock one = d.begin(), between = one.next(), two = between.next();
         ASSERT_NE(two.textList(), nullptr);
         EXPECT_EQ(between.textList(), nullptr);
         EXPECT_EQ(two.textList(), one.textList());
         EXPECT_EQ(two.textList()->itemText(two), "2.");
         EXPECT_EQ(two.next().textList()->format().style(), QTextListFormat::ListCircle);
         EXPECT_EQ(d.lastBlock().textList()->format().style(), QTextListFormat::ListSquare);
     }},
    {"tables with widths, backgrounds, borders and merged cells",
     [](QTextCursor &c) {
         c.insertText("Text");
         c.insertBlock();
         QTextTableFormat format;
         format.setBorder(1);
         // The padding is 7.2 pixels and there is no spacing. Only what the check reads has to
         // come back: widths, alignment, border, cells and background.
         format.setCellPadding(7.2);
         format.setCellSpacing(0);
         format.setAlignment(Qt::AlignHCenter);
         // The widths are fixed lengths in pixels. The table cases further down compare the
         // reader's widths with twips divided by 15.
         format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96), QTextLength(QTextLength::FixedLength, 48),
                                           QTextLength(QTextLength::FixedLength, 64)});
         QTextTable *table = c.insertTable(3, 3, format);
         table->cellAt(0, 0).firstCursorPosition().insertText("a");
         table->cellAt(0, 1).firstCursorPosition().insertText("b", charFormat([](auto &f) { f.setFontWeight(QFont::Bold); }));
         QTextCursor two = table->cellAt(0, 2).firstCursorPosition();
         two.insertText("c1");
         two.insertBlock();
         two.insertText("c2");
         table->cellAt(1, 0).firstCursorPosition().insertText("wide");
         // mergeCells takes the row, column, rows and columns. "wide" spans the first two columns
         // of row 1, and then "tall" spans rows 1 and 2 of the last column.
         table->mergeCells(1, 0, 1, 2);
         table->cellAt(1, 2).firstCursorPosition().insertText("tall");
         table->mergeCells(1, 2, 2, 1);
         QTextTableCell coloured = table->cellAt(2, 0);
         // A cell's background is kept in its char format, so that format is read, changed and set
         // back.
         QTextCharFormat yellow = coloured.format();
         yellow.setBackground(QColor(255, 255, 0));
         coloured.setFormat(yellow);
         // End lies after the table, so "after" goes into the paragraph that follows it.
         c.movePosition(QTextCursor::End);
         c.insertText("after");
     },
     [](const QTextDocument &d) {
         // The table is the first child frame of the root frame. value(0) gives null when there is
         // none, and ASSERT_NE stops the check before any use.
         auto *table = qobject_cast<QTextTable *>(d.rootFrame()->childFrames().value(0));
         ASSERT_NE(table, nullptr);
         EXPECT_EQ(d.begin().text(), "Text");
         EXPECT_EQ(d.begin().next().text(), ""); // the empty paragraph before the table
         EXPECT_EQ(table->rows(), 3);
         EXPECT_EQ(table->columns(), 3);
         EXPECT_EQ(table->format().columnWidthConstraints().value(1), QTextLength(QTextLength::FixedLength, 48));
         EXPECT_EQ(table->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         EXPECT_GT(table->format().border(), 0);
         EXPECT_EQ(table->cellAt(0, 2).firstCursorPosition().block().text(), "c1");
         EXPECT_EQ(table->cellAt(0, 2).lastCursorPosition().block().text(), "c2");
         EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
         EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), "wide");
         EXPECT_EQ(table->cellAt(1, 0).lastCursorPosition().block().text(), "wide");
         EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2);
         EXPECT_EQ(table->cellAt(2, 0).format().background().color(), QColor(255, 255, 0));
         EXPECT_EQ(d.lastBlock().text(), "after");
     }},
    {"a cell merged across rows and columns",
     [](QTextCursor &c) {
         c.insertText("Text");
         QTextTable *table = c.insertTable(3, 3);
         table->cellAt(0, 0).firstCursorPosition().insertText("big");
         table->cellAt(2, 0).firstCursorPosition().insertText("below");
         table->mergeCells(0, 0, 2, 2);
     },
     [](const QTextDocument &d) {
         auto *table = qobject_cast<QTextTable *>(d.rootFrame()->childFrames().value(0));
         ASSERT_NE(table, nullptr);
         ASSERT_EQ(table->rows(), 3);
         // Every position that a merged cell covers gives that cell back. Asking for (1, 1) and
         // finding (0, 0) with spans of 2 shows the merge covers both rows and columns.
         const QTextTableCell big = table->cellAt(1, 1);
         EXPECT_EQ(big.row(), 0);
         EXPECT_EQ(big.column(), 0);
         EXPECT_EQ(big.rowSpan(), 2);
         EXPECT_EQ(big.columnSpan(), 2);
         EXPECT_EQ(big.firstCursorPosition().block().text(), "big");
         EXPECT_EQ(big.lastCursorPosition().block().text(), "big");
         EXPECT_EQ(table->cellAt(2, 0).firstCursorPosition().block().text(), "below");
     }},
    {"empty paragraphs keep the format typed text takes",
     [](QTextCursor &c) {
         const QTextCharFormat small = charFormat([](auto &f) { f.setFontPointSize(8); });
         // setBlockCharFormat gives the first paragraph the 8-point format, and each insertBlock
         // passes it on. The last paragraph is empty, so its block char format is the only trace
         // of that size.
         c.setBlockCharFormat(small);
         c.insertText("Text", small);
         c.insertBlock(QTextBlockFormat(), small);
         c.insertBlock(QTextBlockFormat(), small);
         c.insertText("end", small);
         c.insertBlock(QTextBlockFormat(), small);
     },
     [](const QTextDocument &d) {
         // There are four blocks: "Text", an empty one, "end" and the empty last one.
         EXPECT_EQ(d.blockCount(), 4);
         EXPECT_DOUBLE_EQ(d.begin().next().charFormat().fontPointSize(), 8);
         EXPECT_DOUBLE_EQ(d.lastBlock().charFormat().fontPointSize(), 8);
     }},
    {"font names beyond code page 1251",
     [](QTextCursor &c) {
         // The names are CJK and Thai names beyond code page 1251, plus one holding a semicolon,
         // braces and a backslash: the characters that end a font table entry or mark RTF syntax.
         for (const char *name : {"宋体", "ＭＳ 明朝", "ＭＳ ゴシック", "맑은 고딕", "Thai ไทย and 맑은", "Semi;colon {braces} \\"})
             c.insertText(QString::fromUtf8("Text ") + QString::fromUtf8(name),
                          charFormat([name](auto &f) { f.setFontFamilies({QString::fromUtf8(name)}); }));
     },
     [](const QTextDocument &d) {
         for (const char *name : {"宋体", "ＭＳ 明朝", "ＭＳ ゴシック", "맑은 고딕", "Thai ไทย and 맑은", "Semi;colon {braces} \\"})
             EXPECT_EQ(d.find(QString::fromUtf8(name)).charFormat().fontFamilies().toStringList(), QStringList{QString::fromUtf8(name)});
     }},
    {"letters beyond ASCII",
     [](QTextCursor &c) { c.insertText(QString::fromUtf8("Text Дмитрий Łódź € 日本 😀")); },
     [](const QTextDocument &d) { EXPECT_EQ(d.toPlainText(), QString::fromUtf8("Text Дмитрий Łódź € 日本 😀")); }},
    {"a delete character in a Japanese font, whose code page's decoder takes the raw byte for another",
     [](QTextCursor &c) {
         const QString gothic = QString::fromUtf8("ＭＳ ゴシック");
         // The delete control character, 0x7F, ends the text in a font with a Japanese name and
         // must come back as itself.
         c.insertText(QString("Text") + QChar(0x7F), charFormat([&](auto &f) { f.setFontFamilies({gothic}); }));
     },
     [](const QTextDocument &d) { EXPECT_EQ(d.toPlainText(), QString("Text") + QChar(0x7F)); }},
};

TEST_P(RtfRoundTrip, keepsTheFormattingAndWritesTheSameAgain)
{
    // The build runs on the original document, and its RTF is then read into a second one, so the
    // check sees only what passed through RTF.
    text::RichDocument original;
    QTextCursor cursor(&original);
    GetParam().build(cursor);
    const QByteArray written = text::WriteRtf(original);

    text::RichDocument read;
    text::ReadRtf(written, read);
    EXPECT_EQ(storedText(read), storedText(original));
    GetParam().check(read);
    // Writing the read document must give the first output byte for byte: once a document has
    // passed through RTF, writing it is stable.
    EXPECT_EQ(text::WriteRtf(read), written);
}

INSTANTIATE_TEST_SUITE_P(Formatting, RtfRoundTrip, ::testing::ValuesIn(roundTrips));

TEST(RtfWriter, writesTheRichEditFormWithAsciiOnly)
{
    text::RichDocument document;
    // Ё and ж lie outside ASCII but inside code page 1251.
    QTextCursor(&document).insertText(QString::fromUtf8("Ёж"));
    const QByteArray rtf = text::WriteRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("\\u1025\\'a8\\u1078\\'e6")) << rtf.constData();
    for (const char c : rtf)
        EXPECT_LT(uchar(c), 0x80);
}

TEST(RtfWriter, writesALinksPlaceAsWordsLocationSwitch)
{
    text::RichDocument document;
    QTextCursor cursor(&document);
    for (const char *target : {"http://x/Pushkin#Biography", "#works"}) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        cursor.insertText(target, link);
    }
    const QByteArray rtf = text::WriteRtf(document);
    EXPECT_TRUE(rtf.contains("{HYPERLINK \"http://x/Pushkin\" \\\\l \"Biography\"}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{HYPERLINK \\\\l \"works\"}")) << rtf.constData();
}

TEST(RtfReader, readsEveryListADocumentDeclares)
{
    // Each numbered paragraph a list of its own, written as that many lists and list overrides.
    text::RichDocument document;
    QTextCursor cursor(&document);
    // Each paragraph gets a list of its own, alternating decimal and upper roman. The last two
    // must therefore differ in style and also be two list objects.
    for (int i = 0; i < 5000; ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QString::number(i));
        cursor.createList(i % 2 ? QTextListFormat::ListUpperRoman : QTextListFormat::ListDecimal);
    }
    text::RichDocument read;
    text::ReadRtf(text::WriteRtf(document), read);
    // All 5000 paragraphs come back and the last two keep their own lists, so the reader held
    // every one of the lists and overrides.
    ASSERT_EQ(read.blockCount(), 5000);
    ASSERT_NE(read.lastBlock().textList(), nullptr);
    EXPECT_EQ(read.lastBlock().textList()->format().style(), QTextListFormat::ListUpperRoman);
    EXPECT_EQ(read.lastBlock().previous().textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_NE(read.lastBlock().textList(), read.lastBlock().previous().textList());
}

// The numbers the rich-edit form gives its items as their text (\pntext), in order.
QStringList writtenNumbers(const QByteArray &rtf)
{
    // The writer gives each numbered item a {\pntext\f0 number\tab} group. The number is what lies
    // between the group's 12-character opening and the next \tab}, and searching on from at + 1
    // finds each group in order.
    QStringList numbers;
    for (qsizetype at = rtf.indexOf("{\\pntext\\f0 "); at >= 0; at = rtf.indexOf("{\\pntext\\f0 ", at + 1)) {
        const qsizetype begin = at + 12;
        numbers.append(QString::fromLatin1(rtf.mid(begin, rtf.indexOf("\\tab}", begin) - begin)));
    }
    return numbers;
}

TEST(RtfWriter, writesTheNumberOfEachItemFromItsListsStartInItsListsStyle)
{
    // The start goes into ListStartProperty, the property the writer counts from, and the indent
    // gives the level.
    const auto listFormat = [](QTextListFormat::Style style, int start, int indent) {
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(indent);
        format.setProperty(text::ListStartProperty, start);
        return format;
    };
    text::RichDocument document;
    QTextCursor c(&document);
    c.insertText("three");
    // The decimal list starts at 3, so "three" and "four" are written as 3. and 4.
    QTextList *decimal = c.createList(listFormat(QTextListFormat::ListDecimal, 3, 1));
    c.insertBlock();
    c.insertText("four");
    c.insertBlock();
    c.insertText("z");
    // The lettered list starts at 26, which is z, and its next item is written aa: the letters go
    // on past z.
    c.createList(listFormat(QTextListFormat::ListLowerAlpha, 26, 2));
    c.insertBlock();
    c.insertText("aa");
    c.insertBlock();
    c.insertText("five");
    // Adding "five" back to the decimal list after the lettered items makes it that list's third
    // item, 5., because each list counts only its own items.
    decimal->add(c.block());
    c.insertBlock();
    // Upper roman from 1994 gives (MCMXCIV), then (MCMXCV) for the second item, with the prefix
    // and suffix around each.
    QTextListFormat roman = listFormat(QTextListFormat::ListUpperRoman, 1994, 1);
    roman.setNumberPrefix("(");
    roman.setNumberSuffix(")");
    c.insertText("1994");
    c.createList(roman);
    c.insertBlock();
    c.insertText("1995");
    c.insertBlock();
    c.insertText("bullet");
    // A disc bullet is written as \bullet in place of a number.
    c.createList(QTextListFormat::ListDisc);
    EXPECT_EQ(writtenNumbers(text::WriteRtf(document)),
              QStringList({"3.", "4.", "z.", "aa.", "5.", "(MCMXCIV)", "(MCMXCV)", "\\bullet"}));
}

// Each paragraph as its text, the style and level (indent) of its list, the number it shows and
// how far in its text stands.
QStringList listLevels(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        // The last field adds the list's indent, in steps of the document's indentWidth, to the
        // paragraph's left margin. This gives how far in the text stands, however the two share
        // it.
        const int indent = list ? list->format().indent() : 0;
        lines.append(QString("%1 [%2 %3 %4] %5").arg(block.text())
                         .arg(list ? list->format().style() : 0).arg(indent)
                         .arg(list ? list->itemText(block) : QString())
                         .arg(block.blockFormat().leftMargin() + indent * document.indentWidth()));
    }
    return lines;
}

TEST(RtfWriter, writesTheLevelsOfAListFromAWebPageAsTheyAreShown)
{
    text::RichDocument shown;
    // The HTML nests a lettered list and a bulleted one inside the numbered list. The paragraph
    // after it has a 30-pixel left margin and no list.
    shown.setHtml("<ol><li>first</li><li>second<ol type=\"a\"><li>inner</li><li>next"
                  "<ul><li>deep</li></ul></li></ol></li><li>third</li></ol>"
                  "<p style=\"margin-left:30px\">after</p>");
    const QStringList levels = listLevels(shown);
    ASSERT_EQ(levels.size(), 7);
    // Styles print as Qt's enum numbers: -5 is ListLowerAlpha and -1 is ListDisc. The lettered
    // list stands at indent 2 and the bulleted one at 3.
    EXPECT_TRUE(levels[2].startsWith("inner [-5 2 a.]")) << levels[2].toStdString();
    EXPECT_TRUE(levels[4].startsWith("deep [-1 3")) << levels[4].toStdString();
    text::RichDocument read;
    text::ReadRtf(text::WriteRtf(shown), read);
    // The read document must give every paragraph the same style, level, number and text position
    // as the shown one.
    EXPECT_EQ(listLevels(read).join('\n').toStdString(), levels.join('\n').toStdString());
}

// One insertion case: the RTF put over the selection, and the paragraphs expected afterwards.
struct Insertion
{
    const char *name;
    QByteArray rtf;
    const char *paragraphs; // of "xy" and "z" (centred) once it is put between them: text, and "c" where centred
};

TEST(RtfReader, putsRichTextIntoTheParagraphAtTheCursor)
{
    // The first paragraph read joins the paragraph at the cursor and keeps its centring, and later
    // ones take the RTF's own format. What follows the selection joins the last paragraph read
    // unless the RTF ends with \par. A table splits the paragraph in two around itself.
    const Insertion insertions[] = {
        {"text of no mark, into the paragraph", "{\\rtf1\\pard\\qr {\\b foo}}", "xyfooz c"},
        {"a paragraph and its mark, the text after it in a paragraph of its own",
         "{\\rtf1\\pard\\qr foo\\par}", "xyfoo c | z c"},
        {"two paragraphs, the second with its own format", "{\\rtf1\\pard one\\par\\pard\\qc two\\par\\pard\\qr three}",
         "xyone c | two c | threez"},
        {"a table, between the two halves", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}",
         "xy c | a | b | z c"},
    };
    for (const Insertion &insertion : insertions) {
        SCOPED_TRACE(insertion.name);
        text::RichDocument document;
        QTextCursor cursor(&document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        cursor.insertText("xy-replaced-z");
        // Positions 2 to 12 select "-replaced-", which leaves "xy" before and "z" after in the one
        // centred paragraph.
        cursor.setPosition(2);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        text::InsertRtf(insertion.rtf, cursor);
        QStringList paragraphs;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            paragraphs.append(block.text() + (block.blockFormat().alignment() & Qt::AlignHCenter ? " c" : ""));
        EXPECT_EQ(paragraphs.join(" | ").toStdString(), insertion.paragraphs);
        EXPECT_EQ(document.characterAt(cursor.position()), 'z') << "the cursor stands at the end of what was put in";
        document.undo();
        EXPECT_EQ(document.toPlainText(), "xy-replaced-z") << "undone in one step";
    }
}

TEST(RtfReader, readsACyrillicBiographyAsAWindowsRichEditWritesIt)
{
    QFile file(QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/rtf/biography-cp1251.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    text::RichDocument document;
    text::ReadRtf(file.readAll(), document);

    const QStringList paragraphs = document.toPlainText().split('\n');
    ASSERT_GE(paragraphs.size(), 6);
    // Each paragraph's letters must match exactly, including the guillemets and dashes, which lie
    // outside ASCII in code page 1251 too.
    EXPECT_EQ(paragraphs[0], QString::fromUtf8("Лев Николаевич Толстой"));
    EXPECT_EQ(paragraphs[1], QString::fromUtf8("Родился 28 августа (9 сентября) 1828 года в имении Ясная Поляна Тульской губернии."));
    EXPECT_EQ(paragraphs[3], QString::fromUtf8("«Война и мир»"));
    EXPECT_EQ(paragraphs[4], QString::fromUtf8("«Анна Каренина» – 1877"));
    EXPECT_EQ(paragraphs[5], QString::fromUtf8("Leo Tolstoy — писатель."));

    const QTextBlock title = document.begin();
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The first character carries the title's run: bold, 14 points, in "Arial CYR" as the font
    // table names it.
    const QTextCharFormat heading = firstCharFormat(document);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(heading.fontPointSize(), 14);
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{"Arial CYR"});

    const QTextBlock birth = title.next();
    EXPECT_DOUBLE_EQ(birth.blockFormat().textIndent(), 24);
    EXPECT_DOUBLE_EQ(birth.blockFormat().bottomMargin(), 8);
    EXPECT_EQ(birth.begin().fragment().charFormat().foreground().color(), QColor(128, 0, 0));
    EXPECT_TRUE(document.find(QString::fromUtf8("Ясная Поляна")).charFormat().fontItalic());

    // "war" is the fourth paragraph, and it shares one list with the paragraph after it.
    const QTextBlock war = birth.next().next();
    ASSERT_NE(war.textList(), nullptr);
    EXPECT_EQ(war.textList(), war.next().textList());
    // Its text stands where the rich edit puts it, 48 pixels in: 40 of its list and 8 of its own.
    EXPECT_DOUBLE_EQ(war.blockFormat().leftMargin(), 8);
    EXPECT_EQ(war.textList()->format().indent(), 1);
    EXPECT_TRUE(war.begin().fragment().charFormat().fontUnderline());

    // Written back, it reads again with the same letters.
    text::RichDocument again;
    text::ReadRtf(text::WriteRtf(document), again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_TRUE(again.find(QString::fromUtf8("Ясная Поляна")).charFormat().fontItalic());
}

TEST(RtfReader, fillsTheDocumentInOneChangeHoweverManyRunsAndRowsItReads)
{
    // Each change of a document lays out the whole paragraph or table it touches: read change
    // by change, a long paragraph or table takes time that grows with its square.
    QByteArray rtf = "{\\rtf1\\pard ";
    // The 500 pairs of bold and italic runs make one paragraph of 1000 runs and 5000 characters,
    // followed by 100 table rows.
    for (int i = 0; i < 500; ++i)
        rtf += "{\\b bold}{\\i italic}";
    rtf += "\\par";
    for (int i = 0; i < 100; ++i)
        rtf += "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row";
    rtf += "\\pard after\\par}";
    text::RichDocument document;
    // The old text makes the reader clear the document first, which accounts for two of the
    // counted changes.
    document.setPlainText("old");
    document.documentLayout(); // laid out as an editor's document is
    int changes = 0;
    // contentsChange fires for each edit the document takes, and the lambda only counts them.
    QObject::connect(&document, &QTextDocument::contentsChange, [&changes] { ++changes; });
    text::ReadRtf(rtf, document);
    EXPECT_EQ(document.begin().text().size(), 500 * QString("bolditalic").size());
    EXPECT_EQ(qobject_cast<QTextTable *>(document.rootFrame()->childFrames().value(0))->rows(), 100);
    EXPECT_LE(changes, 3); // two to clear the old text, one to put the new one in
}

TEST(RtfReader, takesWordsPngPictureAndDropsItsMetafileStandIn)
{
    const QByteArray png = encoded(filled(2, 2, Qt::blue), "PNG");
    text::RichDocument document;
    // The \shppict group holds the PNG, with a \picprop group of shape properties inside it;
    // \nonshppict holds a metafile that the reader drops. The last \pict is a picture of its own:
    // hex 01, then \bin2 and two raw bytes.
    text::ReadRtf("{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip " + png.toHex()
                      + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}{\\pict\\emfblip\\picwgoal300\\pichgoal150 01\\bin2 \x02\x03}b}",
                  document);
    // There are two object characters, one for the PNG and one for the last picture; the dropped
    // metafile leaves none.
    EXPECT_EQ(storedText(document), QString("a") + QChar::ObjectReplacementCharacter + QChar::ObjectReplacementCharacter + "b");
    const QList<QTextImageFormat> found = documentPictures(document);
    ASSERT_EQ(found.size(), 2);
    // The PNG's bytes are kept exactly as given and are also drawn: its first pixel is blue.
    EXPECT_EQ(found[0].property(text::PictureDataProperty).toByteArray(), png);
    EXPECT_EQ(shown(document, found[0]).pixelColor(0, 0), QColor(Qt::blue));
    // A picture of its own, in hexadecimal and binary data, is kept and shown as a box.
    EXPECT_EQ(found[1].property(text::PictureKindProperty).toByteArray(), "\\emfblip");
    EXPECT_EQ(found[1].property(text::PictureDataProperty).toByteArray(), QByteArray("\x01\x02\x03"));
    // \picwgoal300 and \pichgoal150 are twips; at 15 twips to a pixel they give 20 and 10.
    EXPECT_DOUBLE_EQ(found[1].width(), 20);
    EXPECT_DOUBLE_EQ(found[1].height(), 10);
    EXPECT_FALSE(shown(document, found[1]).isNull());
}

// A picture as a document gives it: its words, what the reader keeps of them, and its size.
struct PictureSample
{
    // words is what the RTF gives after \pict; kind is what the reader keeps of them as
    // PictureKindProperty; data is the picture's bytes; size is the expected shown size in pixels.
    QByteArray words;
    QByteArray kind;
    QByteArray data;
    QSizeF size;
};

QList<PictureSample> pictureSamples()
{
    // The kind keeps \picw and \pich but not the goal and scale words, which go into the size. 30
    // twips is 2 pixels. 45 by 30 twips give 3 by 2. The metafile's goal of 1440 by 720 gives 96
    // by 48 and overrides its \picw. With no goal, the enhanced metafile's \picw508, in hundredths
    // of a millimetre, is 0.2 inch, or 19.2 pixels at 96 per inch. The 16 by 2 bitmap scaled 200
    // percent is 32 by 4.
    return {
        {"\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30", "\\pngblip\\picw2\\pich2", encoded(filled(2, 2, Qt::red), "PNG"), {2, 2}},
        {"\\dibitem0\\picwgoal45\\pichgoal30", "\\dibitem0", encoded(filled(3, 2, Qt::green), "BMP").mid(14), {3, 2}},
        {"\\wmetafile8\\picw2540\\pich2540\\picwgoal1440\\pichgoal720", "\\wmetafile8\\picw2540\\pich2540",
         QByteArray("\x01\x00\x09\x00\x00\x03metafile", 14), {96, 48}},
        {"\\emfblip\\picw508\\pich254", "\\emfblip\\picw508\\pich254", "enhanced", {19.2, 9.6}},
        {"\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw16\\pich2\\picscalex200\\picscaley200",
         "\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw16\\pich2", QByteArray("\xff\x00\xf0\x0f", 4), {32, 4}},
        {"\\macpict\\picw40\\pich20", "\\macpict\\picw40\\pich20", "quickdraw", {40, 20}}};
}

// One RTF document to read. rtf gives its bytes, and check says what the document must hold, both
// after the first read and after a write and read again.
struct Document
{
    const char *name;
    // A function, so that a fixture file is read only when its case runs.
    std::function<QByteArray()> rtf;
    std::function<void(const QTextDocument &)> check; // what the document holds
};

void PrintTo(const Document &d, std::ostream *os)
{
    *os << d.name;
}

class RtfDocument : public ::testing::TestWithParam<Document>
{
};

// A list of three levels whose third one says, by the given word, that it does not restart.
QByteArray subLevels(const char *noRestart)
{
    // Its three levels number as 1., a. and i., and every paragraph uses override \ls1 and picks
    // its level with \ilvl. The word put into the third level is \levelnorestart, given with the
    // parameter 1 or without one, and both spellings must keep that level counting.
    return QByteArray("{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1\\listhybrid"
                      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
                      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
                      "{\\listlevel\\levelnfc2")
           + noRestart
           + "\\levelstartat1{\\leveltext\\'02\\'02.;}{\\levelnumbers\\'01;}\\fi-360\\li2160}"
             "{\\listname ;}\\listid10}}{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}}\r\n"
             "\\pard\\ls1\\ilvl0 One\\par\\pard\\ls1\\ilvl1 One a\\par\\pard\\ls1\\ilvl1 One b\\par"
             "\\pard\\ls1\\ilvl0 Two\\par\\pard\\ls1\\ilvl1 Two a\\par\\pard\\ls1\\ilvl2 deep\\par"
             "\\pard\\ls1\\ilvl1 Two b\\par\\pard\\ls1\\ilvl2 deeper\\par}";
}

void checkSubLevelNumbers(const QTextDocument &d)
{
    QStringList numbers;
    for (QTextBlock block = d.begin(); block.isValid(); block = block.next())
        numbers.append(block.textList() ? block.textList()->itemText(block) : QString());
    // Traced: "Two a" follows item 2, so its level restarts at a. "deep" starts the third level at
    // i., and "Two b" is b. "deeper" follows an item of the second level yet reads ii., because
    // the third level does not restart.
    EXPECT_EQ(numbers, QStringList({"1.", "a.", "b.", "2.", "a.", "i.", "b.", "ii."}));
}

// The text each bookmark marks, by name: the fragments whose format is an anchor of that name,
// as the editor looks for the place a link names, joined by "|".
std::map<QString, QString> bookmarkTexts(const QTextDocument &document)
{
    std::map<QString, QString> marked;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A fragment may carry several anchor names, and its text goes under each of them.
            // Later fragments of the same name are added after a '|', so a bookmark split by a
            // format change or by a paragraph shows its pieces in order.
            for (const QString &name : format.isAnchor() ? format.anchorNames() : QStringList())
                marked[name] += (marked[name].isEmpty() ? "" : "|") + it.fragment().text();
        }
    }
    return marked;
}

// The fixtures hold files as Word and WordPad write them; the rest are given inline.
const Document documents[] = {
    {"Word: numbered list with a nested level, a bulleted list between and a last paragraph mark",
     [] { return fixture("word-numbered-list.rtf"); },
     [](const QTextDocument &d) {
         ASSERT_EQ(d.blockCount(), 7); // no empty item after the last
         QList<QTextBlock> b;
         for (QTextBlock block = d.begin(); block.isValid(); block = block.next())
             b.append(block);
         EXPECT_EQ(b[0].text(), QString::fromUtf8("Романы:"));
         EXPECT_EQ(b[0].textList(), nullptr);
         ASSERT_TRUE(b[1].textList() && b[2].textList() && b[3].textList() && b[5].textList() && b[6].textList());
         EXPECT_EQ(b[1].textList()->itemText(b[1]), "1.");
         EXPECT_EQ(b[2].textList()->itemText(b[2]), "a)");
         EXPECT_EQ(b[3].textList()->itemText(b[3]), "2.");
         EXPECT_EQ(b[4].textList(), nullptr);
         EXPECT_EQ(b[5].textList()->format().style(), QTextListFormat::ListDisc);
         EXPECT_EQ(b[6].text(), QString::fromUtf8("Воскресение"));
         // The paragraph after the bulleted one is back in the first numbered list, which counts
         // on to 3.
         EXPECT_EQ(b[6].textList(), b[1].textList());
         EXPECT_EQ(b[6].textList()->itemText(b[6]), "3.");
         // The second level stands 96 pixels in, as in Word: 80 of its list and 16 of its own.
         EXPECT_EQ(b[2].textList()->format().indent(), 2);
         EXPECT_DOUBLE_EQ(b[2].blockFormat().leftMargin(), 16);
         // Text typed at the end takes the format of the text before it.
         QTextCursor end(const_cast<QTextDocument *>(&d));
         end.movePosition(QTextCursor::End);
         EXPECT_DOUBLE_EQ(end.charFormat().fontPointSize(), 8);
     }},
    {"WordPad: numbered, lettered and bulleted lists",
     [] { return fixture("wordpad-lists.rtf"); },
     [](const QTextDocument &d) {
         ASSERT_EQ(d.blockCount(), 5);
         const QTextBlock war = d.begin().next(), anna = war.next(), resurrection = anna.next();
         ASSERT_TRUE(war.textList() && resurrection.textList() && d.lastBlock().textList());
         EXPECT_EQ(war.textList(), anna.textList());
         EXPECT_EQ(war.textList()->format().style(), QTextListFormat::ListDecimal);
         EXPECT_EQ(anna.textList()->itemText(anna), "2.");
         const QTextListFormat letters = resurrection.textList()->format();
         EXPECT_EQ(letters.style(), QTextListFormat::ListLowerAlpha);
         EXPECT_EQ(letters.numberPrefix(), "(");
         EXPECT_EQ(letters.numberSuffix(), ")");
         // The lettered list starts at c, and that start is kept as ListStartProperty.
         EXPECT_EQ(letters.intProperty(text::ListStartProperty), 3);
         EXPECT_EQ(d.lastBlock().text(), "Confession");
         EXPECT_EQ(d.lastBlock().textList()->format().style(), QTextListFormat::ListDisc);
     }},
    {"Word: list overrides of one list, one numbering from a start of its own",
     [] {
         // Overrides \ls1 and \ls2 both name list 10, which starts at 3, and \ls1 overrides the
         // start with 5. Each override becomes a list of its own: "Five" and "Six" share one
         // starting at 5, and "Three" has one starting at 3.
         return QByteArray("{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1\\listsimple1{\\listlevel\\levelnfc0"
                           "\\levelstartat3{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listname ;}\\listid10}}"
                           "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount1"
                           "{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls1}"
                           "{\\listoverride\\listid10\\listoverridecount0\\ls2}}\r\n"
                           "\\pard\\ls1 Five\\par\\pard\\ls1 Six\\par\\pard\\ls2 Three\\par}");
     },
     [](const QTextDocument &d) {
         const QTextBlock five = d.begin(), three = d.lastBlock();
         ASSERT_TRUE(five.textList() && three.textList());
         EXPECT_EQ(five.textList()->format().intProperty(text::ListStartProperty), 5);
         EXPECT_EQ(five.next().textList(), five.textList());
         EXPECT_EQ(three.textList()->format().intProperty(text::ListStartProperty), 3);
     }},
    {"Word: a table with a shaded head, merged cells and two paragraphs in a cell",
     [] { return fixture("word-table.rtf"); },
     [](const QTextDocument &d) {
         auto *table = qobject_cast<QTextTable *>(d.rootFrame()->childFrames().value(0));
         ASSERT_NE(table, nullptr);
         EXPECT_EQ(d.begin().text(), "Books:");
         EXPECT_EQ(d.lastBlock().text(), "After the table.");
         ASSERT_EQ(table->rows(), 3);
         ASSERT_EQ(table->columns(), 3);
         // Each of the three columns is 192 pixels wide, that is 2880 twips at 15 twips to a
         // pixel.
         EXPECT_EQ(table->format().columnWidthConstraints(),
                   QList<QTextLength>(3, QTextLength(QTextLength::FixedLength, 192)));
         EXPECT_GT(table->format().border(), 0);
         const QTextTableCell head = table->cellAt(0, 0);
         EXPECT_EQ(head.firstCursorPosition().block().text(), "Title");
         EXPECT_EQ(head.format().background().color(), QColor(255, 255, 0));
         EXPECT_EQ(table->cellAt(0, 2).firstCursorPosition().block().text(), "Pages");
         EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
         EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), "1225");
         // The third row's first cell holds two paragraphs, and the second one is italic.
         const QTextTableCell two = table->cellAt(2, 0);
         EXPECT_EQ(two.firstCursorPosition().block().text(), "Anna Karenina");
         EXPECT_EQ(two.lastCursorPosition().block().text(), "a novel");
         EXPECT_TRUE(two.lastCursorPosition().charFormat().fontItalic());
         EXPECT_EQ(d.blockCount(), 11);
     }},
    {"a rich edit's table at the start of the text",
     [] {
         return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\viewkind4\\uc1\\trowd\\trgaph108\\trleft-108\\cellx1440"
                           "\\cellx2880\\pard\\intbl\\f0\\fs16 one\\cell two\\cell\\row\\pard after\\par\r\n}");
     },
     [](const QTextDocument &d) {
         auto *table = qobject_cast<QTextTable *>(d.rootFrame()->childFrames().value(0));
         ASSERT_NE(table, nullptr);
         EXPECT_EQ(table->rows(), 1);
         EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "two");
         // The first cell reaches from the row's left edge (\trleft) to its right edge (\cellx).
         EXPECT_DOUBLE_EQ(table->format().columnWidthConstraints().value(0).rawValue(), (1440 + 108) / 15.0);
         // Traced: \trleft-108 puts the row's left edge 108 twips further left, so the first cell
         // is 1440 + 108 = 1548 twips, or 103.2 pixels. The second runs from 1440 to 2880, which
         // is 96 pixels.
         EXPECT_DOUBLE_EQ(table->format().columnWidthConstraints().value(1).rawValue(), 1440 / 15.0);
         EXPECT_EQ(d.lastBlock().text(), "after");
     }},
    {"hidden and disabled text as a rich edit writes it",
     [] { return QByteArray("{\\rtf1 shown \\v hidden\\v0  {\\disabled greyed} plain\\par}"); },
     [](const QTextDocument &d) {
         // \v turns hidden text on and \v0 turns it off, while \disabled lasts to the end of its
         // group. Both kinds are kept as text and marked by properties, not dropped.
         EXPECT_EQ(d.toPlainText(), "shown hidden greyed plain");
         EXPECT_TRUE(d.find("hidden").charFormat().boolProperty(text::HiddenTextProperty));
         EXPECT_TRUE(d.find("greyed").charFormat().boolProperty(text::DisabledTextProperty));
         EXPECT_FALSE(d.find("plain").charFormat().boolProperty(text::HiddenTextProperty));
         EXPECT_FALSE(d.find("plain").charFormat().boolProperty(text::DisabledTextProperty));
     }},
    {"pictures of every kind",
     [] {
         QByteArray rtf = "{\\rtf1 ";
         // Each sample is written as a \pict group of its words, a line break and its data in hex.
         // The break must not end up in the data.
         for (const PictureSample &sample : pictureSamples())
             rtf += "{\\pict" + sample.words + "\r\n" + sample.data.toHex() + "}";
         return rtf + "}";
     },
     [](const QTextDocument &d) {
         const QList<QTextImageFormat> found = documentPictures(d);
         const QList<PictureSample> samples = pictureSamples();
         ASSERT_EQ(found.size(), samples.size());
         for (qsizetype i = 0; i < samples.size(); ++i) {
             EXPECT_EQ(found[i].property(text::PictureKindProperty).toByteArray(), samples[i].kind);
             EXPECT_EQ(found[i].property(text::PictureDataProperty).toByteArray(), samples[i].data);
             EXPECT_NEAR(found[i].width(), samples[i].size.width(), 0.01) << samples[i].kind.constData();
             EXPECT_NEAR(found[i].height(), samples[i].size.height(), 0.01) << samples[i].kind.constData();
             // Every kind has an image to show, whether Qt can draw it or not.
             EXPECT_FALSE(shown(d, found[i]).isNull()) << samples[i].kind.constData();
         }
         EXPECT_EQ(shown(d, found[0]).pixelColor(1, 1), QColor(Qt::red));
         EXPECT_EQ(shown(d, found[1]).pixelColor(1, 1), QColor(Qt::green));
     }},
    {"an embedded object keeps its result picture",
     [] {
         // The object's own \objdata is not kept as a picture; the metafile of its \result is,
         // with the bytes 0a0b.
         return QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw300\\objh300{\\*\\objdata 0102}"
                           "{\\result{\\pict\\wmetafile8\\picwgoal300\\pichgoal300 0a0b}}}b}");
     },
     [](const QTextDocument &d) {
         EXPECT_EQ(storedText(d), QString("a") + QChar::ObjectReplacementCharacter + "b");
         ASSERT_EQ(documentPictures(d).size(), 1);
         EXPECT_EQ(documentPictures(d)[0].property(text::PictureDataProperty).toByteArray(), QByteArray("\x0a\x0b"));
     }},
    {"text given in its ANSI and its Unicode form",
     [] {
         return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\uc1 {\\upr{\\fs16 Lev \\'c0}{\\*\\ud{\\fs16 Lev \\u1040\\'c0}}} Tolstoy}");
     },
     [](const QTextDocument &d) {
         EXPECT_EQ(d.toPlainText(), QString::fromUtf8("Lev А Tolstoy"));
         EXPECT_DOUBLE_EQ(d.find("Lev").charFormat().fontPointSize(), 8);
     }},
    {"Word: a floating picture with a text box, the metafile shown in its place passed over",
     [] {
         // The PNG is the shape's pib property, and \picwgoal450 twips is 30 pixels. \shptxt gives
         // the paragraph "box text", while \shprslt, with its metafile and paragraph marks, is
         // passed over.
         return "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright450\\shpbottom450\\shpwr2\\shplid1026"
                "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\picscalex100\\picscaley100\\picw2\\pich2"
                "\\picwgoal450\\pichgoal450\\pngblip{\\*\\blipuid 00ff}"
                + encoded(filled(2, 2, Qt::blue), "PNG").toHex()
                + "}}}{\\shptxt \\pard box text\\par}}{\\shprslt\\par\\pard{\\pict\\wmetafile8\\picw53\\pich53 0100}\\par}}b\\par}";
     },
     [](const QTextDocument &d) {
         // The shape's text follows the picture as a paragraph of its own, "box text", before "b".
         EXPECT_EQ(storedText(d), QString("a") + QChar::ObjectReplacementCharacter + "\nbox text\nb");
         const QList<QTextImageFormat> found = documentPictures(d);
         ASSERT_EQ(found.size(), 1);
         EXPECT_EQ(found[0].property(text::PictureDataProperty).toByteArray(), encoded(filled(2, 2, Qt::blue), "PNG"));
         EXPECT_DOUBLE_EQ(found[0].width(), 30);
         EXPECT_EQ(shown(d, found[0]).pixelColor(1, 1), QColor(Qt::blue));
     }},
    {"Word: text boxes keep their text and pictures where their shapes stand, in a table cell too",
     [] {
         const QByteArray png = encoded(filled(2, 2, Qt::green), "PNG").toHex();
         // The box's text comes from \shptxt, with its own \plain\ql format and a picture. Its
         // \shprslt, a Word 6 drawing object holding "again", is passed over.
         const QByteArray box = "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom900{\\sp{\\sn shapeType}{\\sv 202}}"
                                "{\\shptxt \\pard\\plain\\ql\\intbl\\itap0 {\\b Box} text\\par\\pard {\\pict\\pngblip " + png
                                + "}\\par}}{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext\\pard again\\par}}}}";
         // The \qc before the box still holds for "after". A box inside the table's first cell
         // carries its own \cell, \row and \par marks.
         return "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc before" + box + "after\\par"
                "\\trowd\\cellx2000\\cellx4000\\pard\\intbl in{\\shp{\\*\\shpinst{\\shptxt \\pard cell box\\cell no\\row\\par}}}"
                "\\cell next\\cell\\row\\pard end\\par}";
     },
     [](const QTextDocument &d) {
         const QString picture(QChar::ObjectReplacementCharacter);
         // The box's table row and paragraph marks end paragraphs in the cell; the cell's mark
         // after the shape ends one more.
         EXPECT_EQ(storedText(d), "before\nBox text\n" + picture + "\nafter\nin\ncell box\tno\n\n\nnext\nend");
         EXPECT_EQ(d.find("after").block().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         // The box's \plain\ql applies only inside it: "Box" is left aligned while "after" stays
         // centred.
         EXPECT_EQ(d.find("Box").block().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
         EXPECT_EQ(d.find("Box").charFormat().fontWeight(), QFont::Bold);
         ASSERT_EQ(documentPictures(d).size(), 1);
         EXPECT_EQ(shown(d, documentPictures(d)[0]).pixelColor(1, 1), QColor(Qt::green));
         auto *table = qobject_cast<QTextTable *>(d.rootFrame()->childFrames().value(0));
         ASSERT_NE(table, nullptr);
         EXPECT_EQ(table->rows(), 1);
         EXPECT_EQ(table->columns(), 2);
         EXPECT_EQ(table->cellAt(0, 0).lastCursorPosition().block().text(), "");
         EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "next");
     }},
    {"Word 6: a drawing object's text box",
     [] {
         // Word 6 gives a text box as a \*\do drawing object, and its \dptxbxtext paragraph is
         // read in place, between "x" and "y".
         return QByteArray("{\\rtf1 x{\\*\\do\\dobxcolumn\\dobypara\\dodhgt8192\\dptxbx{\\dptxbxtext\\pard\\plain old {\\i box}\\par}"
                           "\\dpx0\\dpy0\\dpxsize2000\\dpysize1000}y\\par}");
     },
     [](const QTextDocument &d) {
         EXPECT_EQ(storedText(d), "x\nold box\ny");
         EXPECT_TRUE(d.find("box").charFormat().fontItalic());
     }},
    {"a picture takes the format of the group it stands in, not of the text before it",
     [] {
         // The same PNG group stands after hidden text, after a link field, inside a hidden group,
         // and as a link field's result. Only the last two take hidden or the link, so a picture
         // takes the format of its own group, not of the run before it. \fs20, in half points,
         // gives 10 points.
         const QByteArray pict = "{\\pict\\pngblip " + encoded(filled(2, 2, Qt::red), "PNG").toHex() + "}";
         return "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\v hidden}" + pict
                + " {\\field{\\*\\fldinst{HYPERLINK \"http://x/\"}}{\\fldrslt{\\ul link}}}" + pict + " {\\v " + pict
                + "} {\\field{\\*\\fldinst{HYPERLINK \"http://y/\"}}{\\fldrslt " + pict + "}}\\par}";
     },
     [](const QTextDocument &d) {
         const QList<QTextImageFormat> found = documentPictures(d);
         ASSERT_EQ(found.size(), 4);
         EXPECT_FALSE(found[0].boolProperty(text::HiddenTextProperty));
         EXPECT_FALSE(found[1].isAnchor());
         EXPECT_FALSE(found[1].fontUnderline());
         EXPECT_TRUE(found[2].boolProperty(text::HiddenTextProperty));
         EXPECT_EQ(found[3].anchorHref(), "http://y/");
         EXPECT_DOUBLE_EQ(found[0].fontPointSize(), 10);
     }},
    {"Word: a sub-level restarts after an item of a higher level, unless it says otherwise",
     [] { return subLevels("\\levelnorestart1"); }, checkSubLevelNumbers},
    {"Word: a sub-level that does not restart, said as Word writes it, without a number",
     [] { return subLevels("\\levelnorestart"); }, checkSubLevelNumbers},
    {"hyperlinks as Word writes them: places, bookmarks and targets in escapes",
     [] {
         const auto link = [](const QByteArray &instruction, const QByteArray &text) {
             // Each link is a field with its instruction and an underlined result, followed by a
             // space.
             return "{\\field{\\*\\fldinst{" + instruction + "}}{\\fldrslt{\\ul " + text + "}}} ";
         };
         return "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}\\uc1 "
                + link("HYPERLINK \"http://x/Pushkin\" \\\\l \"Biography\"", "place")
                + link("HYPERLINK \\\\l \"works\"", "bookmark")
                + link("HYPERLINK \"http://ru.wikipedia.org/wiki/\\u1055?\\u1091?\\u1096?\\u1082?\\u1080?\\u1085?\"", "escapes")
                + link("\\f1 HYPERLINK \\\\l \"\\'c3\\'eb\\'e0\\'e2\\'e0\"", "cyrillic")
                + link("HYPERLINK }{\"http://x/\\u1103?}{\" \\\\o \"tip\" \\\\t \"_blank\"", "groups")
                + link("HYPERLINK \\\\l\"top\" \"http://x/\"", "switch first")
                + link("PAGEREF x", "other field") + "\\par}";
     },
     [](const QTextDocument &d) {
         const std::pair<const char *, const char *> links[] = {
             {"place", "http://x/Pushkin#Biography"}, {"bookmark", "#works"}, {"escapes", "http://ru.wikipedia.org/wiki/Пушкин"},
             {"cyrillic", "#Глава"}, {"groups", "http://x/я"}, {"switch first", "http://x/#top"}};
         // A place and an address are joined with '#' in the href, whichever comes first in the
         // instruction.
         for (const auto &[text, target] : links)
             EXPECT_EQ(d.find(text).charFormat().anchorHref(), QString::fromUtf8(target)) << text;
         // PAGEREF is a field but not a hyperlink, so its result is plain text.
         EXPECT_FALSE(d.find("other field").charFormat().isAnchor());
     }},
    {"Word: bookmarks keep the text they mark, where links to them lead",
     [] {
         return QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\uc1 "
                           "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"\\u1075?\\u1083?\\u1072?\\u1074?\\u1072?\"}}"
                           "{\\fldrslt{\\ul to chapter}}} text\\par "
                           "{\\*\\bkmkstart \\'e3\\'eb\\'e0\\'e2\\'e0}Chapter {\\b one}{\\*\\bkmkend \\'e3\\'eb\\'e0\\'e2\\'e0} rest\\par "
                           "{\\*\\bkmkstart point}{\\*\\bkmkend point}after the point\\par "
                           "{\\*\\bkmkstart across}first paragraph\\par second{\\*\\bkmkend across} end\\par}");
     },
     [](const QTextDocument &d) {
         EXPECT_EQ(d.toPlainText(), "to chapter text\nChapter one rest\nafter the point\nfirst paragraph\nsecond end");
         // The bookmark that marks nothing comes back on the text that follows it, "after the
         // point". The one across paragraphs keeps both of its parts.
         const std::map<QString, QString> expected = {
             {QString::fromUtf8("глава"), "Chapter |one"}, {"point", "after the point"}, {"across", "first paragraph|second"}};
         EXPECT_EQ(bookmarkTexts(d), expected);
         const QString link = d.find("to chapter").charFormat().anchorHref();
         EXPECT_EQ(link, QString::fromUtf8("#глава"));
         // The link's href without its '#' must name exactly one bookmark.
         EXPECT_EQ(bookmarkTexts(d).count(link.mid(1)), 1u);
     }},
    {"font names in their own charsets and in Unicode",
     [] {
         return QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                           "{\\f1\\froman\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"
                           "{\\f2\\fswiss\\fcharset129 \\'b8\\'bc\\'c0\\'ba \\'b0\\'ed\\'b5\\'f1{\\*\\falt Malgun Gothic};}"
                           "{\\f3\\fnil\\fcharset0 Thai \\u3652?\\u3607? \\u-17967?;}"
                           "{\\f4\\fnil\\fcharset134 {\\u24494 ?}{\\u36719 ?}{\\u38597 ?}{\\u40657 ?};}"
                           "{\\f5\\froman Book{ }Antiqua;}{\\f6\\fswiss{\\*\\panose 020b0604020202020204}Arial}}"
                           "\\f0 a\\f1 b\\f2 c\\f3 d\\f4 e\\f5 f\\f6 g\\par}");
     },
     [](const QTextDocument &d) {
         const QStringList expected = {QString::fromUtf8("宋体"), QString::fromUtf8("ＭＳ 明朝"), QString::fromUtf8("맑은 고딕"),
                                       QString::fromUtf8("Thai \u0e44\u0e17 맑"), QString::fromUtf8("微软雅黑"),
                                       "Book Antiqua", "Arial"};
         // The letters a to g are written in fonts f0 to f6, so each letter finds its font's name.
         const QString letters = "abcdefg";
         for (qsizetype i = 0; i < letters.size(); ++i)
             EXPECT_EQ(d.find(letters.mid(i, 1)).charFormat().fontFamilies().toStringList().value(0), expected[i]);
     }},
};

TEST_P(RtfDocument, readsWhatItHoldsAndTheSameWhenWrittenBack)
{
    // The check runs on the first read and again after a write and a read. describe must agree
    // between the two, so the writer loses nothing the reader kept.
    text::RichDocument read;
    text::ReadRtf(GetParam().rtf(), read);
    GetParam().check(read);
    const QByteArray written = text::WriteRtf(read);
    text::RichDocument again;
    text::ReadRtf(written, again);
    // describe covers tables, lists, indents, runs and pictures, so any loss in the rewrite shows
    // as a differing line.
    EXPECT_EQ(describe(again), describe(read));
    GetParam().check(again);
    EXPECT_EQ(text::WriteRtf(again), written); // written twice, the same bytes
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfDocument, ::testing::ValuesIn(documents));

// The \cellx boundaries of each row of the RTF, in order.
QList<QList<int>> rowBoundaries(const QByteArray &rtf)
{
    QList<QList<int>> rows;
    // Each line holding \trowd counts as one row's definition. Each word after a backslash that
    // begins with cellx gives a boundary, and trimmed() drops a space or line end after the
    // number.
    const QList<QByteArray> parts = rtf.split('\n');
    for (const QByteArray &line : parts) {
        if (!line.contains("\\trowd"))
            continue;
        QList<int> boundaries;
        for (const QByteArray &word : line.split('\\'))
            if (word.startsWith("cellx"))
                boundaries.append(word.mid(5).trimmed().toInt());
        rows.append(boundaries);
    }
    return rows;
}

TEST(RtfTable, rowsOfTheirOwnBoundariesShareColumnsAndKeepTheirBoundariesWrittenBack)
{
    // The second row's first cell spans two columns of the first; the third row cuts the last
    // column of both in two; the last row is narrower than the others.
    const QByteArray rtf = "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row"
                           "\\trowd\\trgaph0\\trleft0\\cellx2000\\cellx3000\\intbl wide\\cell c2\\cell\\row"
                           "\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2500\\cellx3000\\intbl x\\cell y\\cell z\\cell\\row"
                           "\\trowd\\trgaph0\\trleft0\\cellx1000\\intbl short\\cell\\row\\pard after\\par}";
    text::RichDocument read;
    text::ReadRtf(rtf, read);
    auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 4);
    ASSERT_EQ(table->columns(), 4);
    // The columns are the union of every row's boundaries: 1000, 2000, 2500 and 3000. That gives
    // widths of 1000, 1000, 500 and 500 twips, each divided by 15 for pixels.
    const QList<qreal> twips = {1000, 1000, 500, 500};
    for (int c = 0; c < 4; ++c)
        EXPECT_DOUBLE_EQ(table->format().columnWidthConstraints().value(c).rawValue(), twips[c] / 15.0);
    // The spans follow from the union: "c" and "c2" run from 2000 to 3000 and cover the last two
    // columns, "wide" runs from 0 to 2000, and "y" from 1000 to 2500.
    const struct
    {
        int row, column, span;
        const char *text;
    } cells[] = {{0, 0, 1, "a"}, {0, 1, 1, "b"}, {0, 2, 2, "c"}, {1, 0, 2, "wide"}, {1, 2, 2, "c2"},
                 {2, 0, 1, "x"},  {2, 1, 2, "y"}, {2, 3, 1, "z"}, {3, 0, 1, "short"}};
    for (const auto &expected : cells) {
        // cellAt on any column a cell covers gives that cell, so its column and span show where it
        // begins and how far it reaches.
        const QTextTableCell cell = table->cellAt(expected.row, expected.column);
        EXPECT_EQ(cell.column(), expected.column) << expected.text;
        EXPECT_EQ(cell.columnSpan(), expected.span) << expected.text;
        EXPECT_EQ(cell.firstCursorPosition().block().text(), expected.text);
    }

    const QByteArray written = text::WriteRtf(read);
    // Written back, each row gives its own boundaries again, not the table's shared columns.
    EXPECT_EQ(rowBoundaries(written), (QList<QList<int>>{{1000, 2000, 3000}, {2000, 3000}, {1000, 2500, 3000}, {1000}}));
    text::RichDocument again;
    text::ReadRtf(written, again);
    // Read again from its own output, the table must give the same description and the same bytes.
    EXPECT_EQ(describe(again), describe(read));
    EXPECT_EQ(text::WriteRtf(again), written);
}

TEST(RtfTable, rowsWiderThanWordMakesThemKeepEveryCellInAColumnOfItsOwn)
{
    // Word keeps to 63 columns; other writers do not. Each row defines all its cells: the table
    // has as many columns as its boundaries, however many that is.
    const struct
    {
        int rows, columns;
    } shapes[] = {{1, 100}, {3, 300}};
    for (const auto &shape : shapes) {
        QByteArray rtf = "{\\rtf1";
        for (int r = 0; r < shape.rows; ++r) {
            rtf += "\\trowd\\trgaph0\\trleft0";
            // The boundaries are 100 twips apart, one per cell, so each row defines shape.columns
            // cells.
            for (int c = 1; c <= shape.columns; ++c)
                rtf += "\\cellx" + QByteArray::number(c * 100);
            for (int c = 0; c < shape.columns; ++c)
                rtf += "\\intbl " + QByteArray::number(r) + "." + QByteArray::number(c) + "\\cell";
            rtf += "\\row";
        }
        rtf += "\\pard after\\par}";
        text::RichDocument read;
        text::ReadRtf(rtf, read);
        auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), shape.rows);
        ASSERT_EQ(table->columns(), shape.columns);
        for (int r = 0; r < shape.rows; ++r) {
            // Checking the first, middle and last column of each row keeps the work small even
            // with 300 columns.
            for (int c : {0, shape.columns / 2, shape.columns - 1})
                EXPECT_EQ(table->cellAt(r, c).firstCursorPosition().block().text(), QString("%1.%2").arg(r).arg(c));
        }
        const QByteArray written = text::WriteRtf(read);
        EXPECT_EQ(rowBoundaries(written).value(shape.rows - 1).size(), shape.columns);
        text::RichDocument again;
        text::ReadRtf(written, again);
        EXPECT_EQ(describe(again), describe(read));
    }
}

TEST(RtfTable, rowsThatEachCutNewColumnsMakeNoMoreCellsThanTheTableHasBytes)
{
    // Every row's boundary is new: a column each would make the table's cells grow with the
    // square of its rows. The first boundaries make the columns; later ones go to the nearest.
    QByteArray rtf = "{\\rtf1";
    const int rows = 400;
    for (int r = 0; r < rows; ++r) {
        // Row r's first boundary is 1000 + 7r, new in every row, and its second is 9000.
        rtf += "\\trowd\\cellx" + QByteArray::number(1000 + 7 * r) + "\\cellx9000\\intbl row "
               + QByteArray::number(r) + "\\cell second\\cell\\row";
    }
    rtf += "\\pard after\\par}";
    text::RichDocument read;
    text::ReadRtf(rtf, read);
    auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), rows);
    // The bound is half the RTF's length or 64 cells a row, whichever is larger. A column for each
    // first boundary would make 401 columns and 160400 cells.
    EXPECT_LE(table->rows() * table->columns(), std::max<qsizetype>(rtf.size() / 2, rows * 64));
    EXPECT_GE(table->columns(), 64);
    for (int r = 0; r < rows; r += 57) {
        const QTextTableCell first = table->cellAt(r, 0);
        EXPECT_EQ(first.firstCursorPosition().block().text(), QString("row %1").arg(r));
        // The cell after the first starts at the first one's column span, wherever its boundary
        // went, and must hold "second".
        EXPECT_EQ(table->cellAt(r, first.columnSpan()).firstCursorPosition().block().text(), "second");
    }
}

// One case of RTF bytes and the stored text they must read as. The code-page, list-number and
// broken-table tests all use it.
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
        Decoding{"raw Shift-JIS whose trail bytes are a backslash and braces",
                 "{\\rtf1\\ansi\\ansicpg932 \x83\x5c\x83\x7b\x83\x7d\x95\x5c\x83\x83\x95\x5c\\par \xc4\\par \x83\\'5c}",
                 QString::fromUtf8("ソボマ表ャ表\nﾄ\nソ")},
        Decoding{"raw GBK whose trail bytes are a backslash and braces",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \x81\x5c\x90\x7b\x90\x7d}",
                 QString::fromUtf8("乗恵恾")},
        Decoding{"a lead byte before a space is no character and keeps the space",
                 "{\\rtf1\\ansi\\ansicpg932 a\\'83 b\x83 c}", QString::fromUtf8("a\ufffd b\ufffd c")},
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
        Decoding{"the Unicode form of text given twice",
                 "{\\rtf1\\ansi\\ansicpg1252 a{\\upr{\\'c0 \\par x}{\\*\\ud{\\u1040?\\u1073?}}}b}", QString::fromUtf8("aАбb")},
        Decoding{"a hyperlink field with a switch keeps its text",
                 "{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \\\\l \"top\" \"http://x/\"}}{\\fldrslt{\\ul go}}}}", "go"},
        Decoding{"field results kept, instructions dropped",
                 "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{site}}} now}", "see site now"}));

TEST(RtfPicture, aBitmapFileIsTakenWithItsPixelsWhereverTheyLie)
{
    // Red only at the top-left corner, so the checks catch rows read in the wrong order or pixels
    // taken from the wrong offset.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.setPixelColor(0, 0, Qt::red);
    const QByteArray packed = encoded(image, "BMP");
    // The same bitmap with eight bytes between its colours and its pixels, as some programs write.
    const quint32 pixels = qFromLittleEndian<quint32>(packed.constData() + 10);
    QByteArray apart = packed.left(pixels) + QByteArray(8, '\x55') + packed.mid(pixels);
    qToLittleEndian<quint32>(pixels + 8, apart.data() + 10);
    qToLittleEndian<quint32>(quint32(apart.size()), apart.data() + 2);

    const text::Picture asItIs = text::PictureFromFile(packed);
    // The kind takes \picw and \pich from the bitmap, and the data drops the 14-byte file header.
    EXPECT_EQ(asItIs.kind, "\\dibitem0\\picw3\\pich2");
    EXPECT_EQ(asItIs.data, packed.mid(14));
    for (const QByteArray &file : {packed, apart}) {
        // Both files must show the same 3x2 bitmap; the gap before the pixels makes no difference.
        const QImage shownImage = text::PictureImage(text::PictureFromFile(file));
        ASSERT_EQ(shownImage.size(), QSize(3, 2));
        EXPECT_EQ(shownImage.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(shownImage.pixelColor(2, 1), QColor(Qt::green));
    }
}

TEST(RtfReader, readsTheTextAroundListNumbersAsTextOfTheCodePage)
{
    // A Word list table of one decimal level, whose level text is completed by the bytes each case
    // adds.
    const QByteArray listTable = "{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0{\\leveltext";
    const QByteArray overrides = ";}}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 Anna\\par}";
    const Decoding cases[] = {
        {"rich edit: a byte of the code page", "{\\rtf1\\ansi\\ansicpg1251{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb \\'b9}}Anna\\par}",
         QString::fromUtf8("№1")},
        {"rich edit: a Unicode character and its fallback",
         "{\\rtf1\\ansi\\ansicpg1251\\uc1{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb \\u8470\\'b9}{\\pntxta )}}Anna\\par}",
         QString::fromUtf8("№1)")},
        {"Word: a byte of the code page", "{\\rtf1\\ansi\\ansicpg1251" + listTable + "\\'03\\'b9\\'00." + overrides,
         QString::fromUtf8("№1.")},
    };
    for (const Decoding &list : cases) {
        text::RichDocument document;
        text::ReadRtf(list.rtf, document);
        const QTextBlock anna = document.begin();
        ASSERT_NE(anna.textList(), nullptr) << list.name;
        EXPECT_EQ(anna.textList()->itemText(anna), list.text) << list.name;
    }
}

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
    // depth opening braces come before "deep" and as many closing ones after it, so the text is
    // "adeepb" however deep it goes.
    return "{\\rtf1 a" + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "b}";
}

TEST(RtfTable, cellsMergedIntoOneMakeNoColumnOfTheirOwnAndKeepTheirTextAsParagraphs)
{
    // \clmgf starts a horizontal merge and \clmrg continues it, so in rows 2 and 3 the cells from
    // 1000 to 2000 and from 2000 to 3000 are one. The boundary at 2000 makes no column, the table
    // keeps two, and "d" and "e" become paragraphs of one cell.
    const QByteArray rtf = "{\\rtf1\\trowd\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row"
                           "\\trowd\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\intbl c\\cell d\\cell e\\cell\\row"
                           "\\trowd\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\intbl f\\cell g\\cell\\cell\\row\\pard after\\par}";
    text::RichDocument read;
    text::ReadRtf(rtf, read);
    auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns(), 2);
    const QTextTableCell joined = table->cellAt(1, 1);
    EXPECT_EQ(joined.firstCursorPosition().block().text(), "d");
    EXPECT_EQ(joined.lastCursorPosition().block().text(), "e");
    // An empty cell merged into one adds no paragraph to it.
    EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block(), table->cellAt(2, 1).lastCursorPosition().block());

    const QByteArray written = text::WriteRtf(read);
    // Every row writes its own boundaries, 1000 and 3000, the merged rows included.
    EXPECT_EQ(rowBoundaries(written), (QList<QList<int>>{{1000, 3000}, {1000, 3000}, {1000, 3000}}));
    text::RichDocument again;
    text::ReadRtf(written, again);
    EXPECT_EQ(describe(again), describe(read));
}

TEST(RtfTable, aLaterRowCutsColumnsBesideAndUnderCellsMergedAcrossRows)
{
    // "tall" and "high" reach over two rows; the third row cuts the column of "high" and that
    // of "c" and "f" in two.
    const QByteArray rtf = "{\\rtf1\\trowd\\clvmgf\\cellx1000\\clvmgf\\cellx2000\\cellx3000\\intbl tall\\cell high\\cell c\\cell\\row"
                           "\\trowd\\clvmrg\\cellx1000\\clvmrg\\cellx2000\\cellx3000\\intbl\\cell\\cell f\\cell\\row"
                           "\\trowd\\cellx1000\\cellx1500\\cellx2000\\cellx2500\\cellx3000\\intbl v\\cell w\\cell x\\cell y\\cell z\\cell\\row"
                           "\\pard after\\par}";
    text::RichDocument read;
    text::ReadRtf(rtf, read);
    auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    // The third row's boundaries at 1000, 1500, 2000, 2500 and 3000 make five columns. "high"
    // covers the two from 1000 to 2000 over two rows, and "c" and "f" each cover the two from 2000
    // to 3000.
    ASSERT_EQ(table->columns(), 5);
    const struct
    {
        int row, column, rows, columns;
        const char *text;
    } cells[] = {{0, 0, 2, 1, "tall"}, {0, 1, 2, 2, "high"}, {0, 3, 1, 2, "c"}, {1, 3, 1, 2, "f"},
                 {2, 0, 1, 1, "v"},    {2, 1, 1, 1, "w"},    {2, 2, 1, 1, "x"}, {2, 3, 1, 1, "y"}, {2, 4, 1, 1, "z"}};
    for (const auto &expected : cells) {
        const QTextTableCell cell = table->cellAt(expected.row, expected.column);
        EXPECT_EQ(cell.row(), expected.row) << expected.text;
        EXPECT_EQ(cell.column(), expected.column) << expected.text;
        EXPECT_EQ(cell.rowSpan(), expected.rows) << expected.text;
        EXPECT_EQ(cell.columnSpan(), expected.columns) << expected.text;
        EXPECT_EQ(cell.firstCursorPosition().block().text(), expected.text);
        EXPECT_EQ(cell.lastCursorPosition().block().text(), expected.text);
    }

    const QByteArray written = text::WriteRtf(read);
    text::RichDocument again;
    text::ReadRtf(written, again);
    EXPECT_EQ(describe(again), describe(read));
    EXPECT_EQ(text::WriteRtf(again), written);
}

TEST(RtfTable, aLaterRowCutsTheOnlyColumnOfACellMergedAcrossThreeRows)
{
    // Rows 2 and 3 have no \trowd and reuse the first row's one merged cell, so "a", "b" and "c"
    // become one cell over three rows. The fourth row's boundary at 1000 cuts the only column, 0
    // to 3000, in two, and the merged cell then spans both.
    const QByteArray rtf = "{\\rtf1\\trowd\\clvmrg\\cellx3000\\intbl a\\cell\\row\\intbl b\\cell\\row\\intbl c\\cell\\row"
                           "\\trowd\\clvmrg\\cellx1000\\intbl d\\cell e\\cell\\row\\pard after\\par}";
    text::RichDocument read;
    text::ReadRtf(rtf, read);
    auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 4);
    ASSERT_EQ(table->columns(), 2);
    const QTextTableCell merged = table->cellAt(2, 1);
    EXPECT_EQ(merged.row(), 0);
    EXPECT_EQ(merged.column(), 0);
    EXPECT_EQ(merged.rowSpan(), 3);
    EXPECT_EQ(merged.columnSpan(), 2);
    EXPECT_EQ(merged.firstCursorPosition().block().text(), "a");
    EXPECT_EQ(merged.lastCursorPosition().block().text(), "c");
    EXPECT_EQ(table->cellAt(3, 0).columnSpan(), 1);
    EXPECT_EQ(table->cellAt(3, 0).firstCursorPosition().block().text(), "d");
    EXPECT_EQ(table->cellAt(3, 1).firstCursorPosition().block().text(), "e");

    const QByteArray written = text::WriteRtf(read);
    text::RichDocument again;
    text::ReadRtf(written, again);
    EXPECT_EQ(describe(again), describe(read));
    EXPECT_EQ(text::WriteRtf(again), written);
}

TEST(RtfTable, rowsOfBrokenDefinitionsReadBackWithTheSameCells)
{
    // Each expected text begins with the empty paragraph before a table at the start, then gives a
    // cell's paragraphs one to a line. The text must be the same after the rewrite, and a second
    // write must match the first.
    const Decoding cases[] = {
        {"a cell merged into the one above where the row above has none",
         "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\clvmrg\\cellx2000\\intbl b\\cell\\cell\\row\\pard after\\par}",
         "\na\n\nb\n\nafter"},
        {"boundaries out of order, a cell beyond them and a row merged into the one above",
         "{\\rtf1\\trowd\\cellx2000\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row"
         "\\trowd\\clvmrg\\cellx2000\\clvmrg\\cellx3000\\intbl\\cell\\cell\\row\\pard after\\par}",
         "\na\nb\nc\n\nafter"},
        {"a boundary left of the cell before it",
         "{\\rtf1\\trowd\\cellx2000\\cellx3000\\intbl a\\cell b\\cell\\row\\trowd\\cellx3000\\cellx1000\\intbl c\\cell d\\cell\\row"
         "\\trowd\\cellx2000\\intbl e\\cell\\row\\pard after\\par}",
         "\na\nb\n\nc\nd\ne\n\n\nafter"},
        {"a row defined after its text, in a table defined before",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\intbl c\\cellx500\\cell d\\cellx2000\\cell\\row"
         "\\trowd\\cellx1000\\intbl e\\cell\\row\\pard after\\par}",
         "\na\nb\nc\nd\ne\n\nafter"},
        {"a row further left than a boundary can lie",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\trleft-999999\\cellx1000\\intbl c\\cell\\row\\pard after\\par}",
         "\na\nb\nc\n\nafter"},
        {"a column cut after a row with no cell there, in a table whose first row is defined after its text",
         "{\\rtf1\\trowd\\intbl a\\cellx1000\\cellx2000\\cell b\\cell\\row\\trowd\\cellx1000\\intbl c\\cell\\row"
         "\\trowd\\cellx1000\\cellx1500\\cellx2000\\intbl d\\cell e\\cell f\\cell\\row\\pard after\\par}",
         "\na\nb\nc\n\n\nd\ne\nf\nafter"},
        {"a colour table between a row's definition and its cells, its word not the group's first",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000{\\b\\colortbl\\cellx3000}"
         "\\intbl c\\cell d\\cell\\row\\pard after\\par}",
         "\na\nb\nc\nd\nafter"},
        {"a cell mark taken for the fallback of a character given by its number",
         "{\\rtf1\\intbl a\\u1071\\cell b\\cell\\row\\pard after\\par}", QString::fromUtf8("\naЯb\nafter")},
        {"a row's definition read while a table in its cell is the one the reader stands in",
         "{\\rtf1\\cellx1000\\intbl a\\nestcell{\\pard\\cellx2000\\row}b\\row\\pard after\\par}", "\na\n\n\n\nb\n\nafter"},
        {"a boundary cutting a column of a table as wide as a table can be",
         "{\\rtf1\\intbl " + QByteArray("x\\cell ").repeated(1024) + "\\row\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row"
             + "\\trowd\\cellx50\\cellx100\\intbl c\\cell d\\cell\\row\\pard after\\par}",
         "\n" + QString("x\n").repeated(1024) + "a\nb" + QString(1022, '\n') + "\nc\nd" + QString(1022, '\n') + "\nafter"},
    };
    // In the last case the first row's 1024 cells set the columns. Rows 2 and 3 each show their
    // two cells plus 1022 empty ones, so the cut at 50 adds no column.
    for (const Decoding &broken : cases) {
        text::RichDocument read;
        text::ReadRtf(broken.rtf, read);
        EXPECT_EQ(storedText(read), broken.text) << broken.name;
        const QByteArray written = text::WriteRtf(read);
        text::RichDocument again;
        text::ReadRtf(written, again);
        EXPECT_EQ(storedText(again), broken.text) << broken.name;
        EXPECT_EQ(text::WriteRtf(again), written) << broken.name;
    }
}

// The document as its top-level frame holds it: a paragraph's text, or a table as "table" and a
// line for each row with its cells' texts, their paragraphs joined by "/".
QStringList tableLayout(const QTextDocument &document)
{
    QStringList lines;
    // The root frame's iterator gives top-level blocks and child frames in order, so a table
    // appears where it stands between paragraphs.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto *table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!table) {
            lines.append(it.currentBlock().text());
            continue;
        }
        lines.append("table");
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Every spot a merged cell covers gives that cell back with its own row and
                // column, so each cell is listed once, where it begins.
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextCursor text(const_cast<QTextDocument *>(&document));
                text.setPosition(cell.firstPosition());
                text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                // selectedText gives paragraph breaks as QChar::ParagraphSeparator, and they
                // become '/'.
                cells.append(text.selectedText().replace(QChar::ParagraphSeparator, '/'));
            }
            lines.append("| " + cells.join(" | ") + " |");
        }
    }
    return lines;
}

// The \trleft of each row of the RTF, in order.
QList<int> rowLefts(const QByteArray &rtf)
{
    QList<int> lefts;
    // Each \trleft word gives a row's left edge in twips; rows without one add nothing.
    for (const QByteArray &line : rtf.split('\n'))
        for (const QByteArray &word : line.split('\\'))
            if (word.startsWith("trleft"))
                lefts.append(word.mid(6).trimmed().toInt());
    return lefts;
}

TEST(RtfTable, rowsAsOtherWritersGiveThemMakeOneTableOfTheRowsAsWritten)
{
    // Rows defined after their cells, before \row, still define the row they close. One row's
    // \trleft stays that row's own, and a whole table's indent of 500 comes back as written. A
    // first cell without \intbl, cells split by \cell\pard, and a row inside braces still make one
    // table.
    const struct
    {
        const char *name;
        QByteArray rtf;
        QStringList layout; // a table at the start has an empty paragraph before it
        QList<QList<int>> boundaries; // as written back
        QList<int> lefts; // as written back
    } cases[] = {
        {"a later row defined after its cells",
         "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row"
         "\\intbl c\\cell d\\cell\\trowd\\trgaph0\\trleft0\\cellx2000\\cellx3000\\row\\pard after\\par}",
         {"", "table", "| a | b |", "| c | d |", "after"}, {{1000, 3000}, {2000, 3000}}, {0, 0}},
        {"every row defined after its cells",
         "{\\rtf1\\intbl a\\cell b\\cell\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx3000\\row"
         "\\intbl c\\cell d\\cell\\trowd\\trgaph0\\trleft0\\cellx2000\\cellx3000\\row\\pard after\\par}",
         {"", "table", "| a | b |", "| c | d |", "after"}, {{1000, 3000}, {2000, 3000}}, {0, 0}},
        {"a row indented on its own",
         "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
         "\\trowd\\trgaph0\\trleft500\\cellx1000\\cellx2000\\intbl c\\cell d\\cell\\row\\pard after\\par}",
         {"", "table", "| a | b |", "| c | d |", "after"}, {{1000, 2000}, {1000, 2000}}, {0, 500}},
        {"a table indented as a whole",
         "{\\rtf1\\trowd\\trgaph108\\trleft500\\cellx1440\\cellx2880\\intbl a\\cell b\\cell\\row\\pard after\\par}",
         {"", "table", "| a | b |", "after"}, {{1440, 2880}}, {500}},
        {"a first cell whose text has no \\intbl",
         "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\pard a\\cell b\\cell\\row\\pard after\\par}",
         {"", "table", "| a | b |", "after"}, {{1000, 2000}}, {0}},
        {"cells separated by \\cell\\pard",
         "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell\\pard b\\cell\\pard c\\cell\\row"
         "\\pard after\\par}",
         {"", "table", "| a | b | c |", "after"}, {{1000, 2000, 3000}}, {0}},
        {"a row inside braces",
         "{\\rtf1{\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}after\\par}",
         {"", "table", "| a | b |", "after"}, {{1000, 2000}}, {0}},
    };
    for (const auto &c : cases) {
        text::RichDocument read;
        text::ReadRtf(c.rtf, read);
        // The layout, boundaries and left edges are checked on the first read and on the rewrite,
        // and a second write must match the first.
        EXPECT_EQ(tableLayout(read).join('\n'), c.layout.join('\n')) << c.name;
        const QByteArray written = text::WriteRtf(read);
        EXPECT_EQ(rowBoundaries(written), c.boundaries) << c.name;
        EXPECT_EQ(rowLefts(written), c.lefts) << c.name;
        text::RichDocument again;
        text::ReadRtf(written, again);
        EXPECT_EQ(tableLayout(again).join('\n'), c.layout.join('\n')) << c.name;
        EXPECT_EQ(text::WriteRtf(again), written) << c.name;
    }
}

// A cell's content: its paragraphs' texts joined by "/", a table in it as "[row; row]" with
// its cells' content joined by "|", "~" where a cell reaches over from the left or above.
QString cellContent(const QTextTableCell &cell)
{
    QStringList parts;
    // A cell's iterator gives its paragraphs and child frames in order, so a nested table shows
    // where it stands among the cell's paragraphs.
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        auto *table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!table) {
            parts.append(it.currentBlock().text());
            continue;
        }
        QStringList rows;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Recursing through cellContent prints tables inside tables to any depth.
                cells.append(cell.row() == r && cell.column() == c ? cellContent(cell) : "~");
            }
            rows.append(cells.join('|'));
        }
        parts.append('[' + rows.join("; ") + ']');
    }
    return parts.join('/');
}

// Word's form of a table of one cell of the text in each of the given depths, the deeper in
// the cell of the one above, before its text.
QByteArray nestedTables(int depth)
{
    QByteArray rtf;
    // Built from the deepest level up. Each level's text carries \itap set to its depth. Beyond
    // level 1 it ends with \nestcell and a \nesttableprops row whose one boundary is the level
    // times 100; level 1 ends with \cell and a row of one 3000-twip cell. Each deeper table thus
    // stands before the text of the cell that holds it.
    for (int level = depth; level >= 1; --level) {
        const QByteArray n = QByteArray::number(level);
        rtf += "\\pard\\intbl\\itap" + n + " x" + n;
        rtf += level == 1 ? "\\cell\\trowd\\cellx3000\\row" : "\\nestcell{\\*\\nesttableprops\\trowd\\cellx" + n + "00\\nestrow}";
    }
    return "{\\rtf1" + rtf + "\\pard after\\par}";
}

TEST(RtfTable, aTableInACellStaysThereAndIsWrittenInWordsForm)
{
    // Traced for Word's form: the nested rows have boundaries 1000, 3000 and 2000, 3000, which
    // makes three columns. "in 2" spans the two from 1000 to 3000 and "in 3" those from 0 to 2000,
    // giving "in 1|in 2|~; in 3|~|in 4".
    const struct
    {
        const char *name;
        QByteArray rtf;
        QString outer; // the content of the outer table's cells, row by row
    } cases[] = {
        {"Word's form",
         "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx2000\\cellx4000\\pard\\intbl\\itap1 outer\\cell\r\n"
         "\\pard\\intbl\\itap2 in 1\\nestcell in 2\\nestcell{\\*\\nesttableprops\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx3000\\nestrow}\r\n"
         "\\pard\\intbl\\itap2 in 3\\nestcell in 4\\nestcell{\\*\\nesttableprops\\trowd\\trgaph0\\trleft0\\cellx2000\\cellx3000\\nestrow}\r\n"
         "\\pard\\intbl\\itap1 below\\cell\\trowd\\trgaph0\\trleft0\\cellx2000\\cellx4000\\row\\pard after\\par}",
         "outer|/[in 1|in 2|~; in 3|~|in 4]/below"}, // Qt begins a cell that holds a table with a paragraph
        {"text before the table in the cell",
         "{\\rtf1\\trowd\\cellx2000\\pard\\intbl before\\par\\pard\\intbl\\itap2 in\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\pard\\intbl\\itap1\\cell\\row\\pard after\\par}",
         "before/[in]/"},
        {"a deeper table's row defined in a group that is skipped",
         "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\itap1 outer\\cell\\pard\\intbl\\itap2 in 1\\nestcell in 2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx3000\\nestrow}\\pard\\itap3 deep\\nestcell{\\*\\unknown\\trowd\\cellx500\\nestrow}"
         "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\pard\\intbl\\itap2 in 3\\nestcell in 4\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx3000\\nestrow}"
         "\\pard\\intbl\\itap1 below\\cell\\row\\pard after\\par}",
         "outer|/[in 1|in 2|~; /[deep]/in 3|~|in 4]/below"},
    };
    for (const auto &c : cases) {
        text::RichDocument read;
        text::ReadRtf(c.rtf, read);
        auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr) << c.name;
        QStringList rows;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < table->columns(); ++col)
                cells.append(cellContent(table->cellAt(r, col)));
            rows.append(cells.join('|'));
        }
        EXPECT_EQ(rows.join("; "), c.outer) << c.name;
        EXPECT_EQ(read.lastBlock().text(), "after") << c.name;
        const QByteArray written = text::WriteRtf(read);
        // The written RTF must give the inner table in Word's form as well: \itap2 paragraphs,
        // \nestcell and \nesttableprops rows.
        EXPECT_TRUE(written.contains("\\pard\\intbl\\itap2") && written.contains("\\nestcell")
                    && written.contains("{\\*\\nesttableprops\\trowd"))
            << c.name;
        text::RichDocument again;
        text::ReadRtf(written, again);
        EXPECT_EQ(describe(again), describe(read)) << c.name;
        EXPECT_EQ(text::WriteRtf(again), written) << c.name;
    }
}

TEST(RtfTable, tablesNestedDeeperThanAreReadKeepTheirTextInTheDeepestCell)
{
    // The nesting goes four levels beyond the deepest the reader builds: tables stop at
    // MaxTableDepth, yet every level's text is still found.
    const int depth = text::MaxTableDepth + 4;
    text::RichDocument read;
    text::ReadRtf(nestedTables(depth), read);
    int tables = 0;
    // Going down the first child frame each time counts the tables nested one inside another.
    for (QTextFrame *frame = read.rootFrame(); !frame->childFrames().isEmpty(); frame = frame->childFrames().first())
        ++tables;
    EXPECT_EQ(tables, text::MaxTableDepth);
    for (int level = 1; level <= depth; ++level)
        EXPECT_TRUE(read.toPlainText().contains(QString("x%1").arg(level))) << level;
    const QByteArray written = text::WriteRtf(read);
    text::RichDocument again;
    text::ReadRtf(written, again);
    EXPECT_EQ(describe(again), describe(read));
    EXPECT_EQ(text::WriteRtf(again), written);
}

TEST(RtfTable, wordsOfARowInAPictureOrASkippedGroupDefineNoRow)
{
    // A picture keeps its words as they came, and groups the reader skips are no text: neither
    // defines the row they stand in, read or written back, wherever the row's text begins.
    const QByteArray cases[] = {
        "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\intbl a\\cell b"
        "{\\pict\\pngblip\\trowd\\cellx500\\row 89504e47}{\\*\\unknown\\trowd\\cellx700\\row}\\cell\\row\\pard after\\par}",
        "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\intbl{{a}}{\\*\\unknown\\trowd\\cellx9000\\row}\\cell b\\cell\\row"
        "\\pard after\\par}",
        // The stand-in of a shape that gave its text is skipped, and a colour table is one
        // wherever its word stands in its group.
        "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\intbl a{\\shp{\\*\\shpinst{\\shptxt box}}"
        "{\\shprslt\\trowd\\cellx700\\cellx1300\\row}}\\cell b\\cell\\row\\pard after\\par}",
        "{\\rtf1\\trowd\\trgaph0\\trleft0\\cellx1000\\cellx2000\\intbl a{\\b\\colortbl\\trowd\\cellx700\\row}\\cell b\\cell\\row"
        "\\pard after\\par}",
    };
    for (const QByteArray &rtf : cases) {
        text::RichDocument read;
        text::ReadRtf(rtf, read);
        auto *table = qobject_cast<QTextTable *>(read.rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr) << rtf.constData();
        // One row and two columns of 1000 twips each: the \trowd and \cellx words inside the
        // picture, the skipped groups and the colour table define nothing.
        EXPECT_EQ(table->rows(), 1) << rtf.constData();
        EXPECT_EQ(table->format().columnWidthConstraints(),
                  QList<QTextLength>(2, QTextLength(QTextLength::FixedLength, 1000 / 15.0)))
            << rtf.constData();
        const QByteArray written = text::WriteRtf(read);
        text::RichDocument again;
        text::ReadRtf(written, again);
        EXPECT_EQ(describe(again), describe(read)) << rtf.constData();
        EXPECT_EQ(text::WriteRtf(again), written) << rtf.constData();
    }
}

TEST(RtfReader, deeplyNestedTextKeepsItsFormatAndTheTextAfterItsOwn)
{
    // Within the groups the reader keeps, a format ends with its group; beyond them the text is
    // read in the format of the deepest kept group, which the deeper groups do not change.
    for (const int depth : {3000, 200000}) {
        // A depth of 3000 lies within the groups the reader keeps, and 200000 lies beyond them.
        text::RichDocument document;
        text::ReadRtf("{\\rtf1 {\\i " + QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + " italic}plain}", document);
        EXPECT_EQ(document.toPlainText(), "deep italicplain") << depth;
        // At depth 3000 the \b lies within kept groups, so "deep" is bold. At 200000 it lies
        // beyond them, and "deep" is read in the italic of the deepest kept group, without bold.
        EXPECT_EQ(document.find("deep").charFormat().fontWeight(), depth < 100000 ? QFont::Bold : QFont::Normal) << depth;
        EXPECT_TRUE(document.find("deep").charFormat().fontItalic()) << depth;
        // "italic" stands after the deep groups close, so it is back in the format of the outer \i
        // group and is not bold.
        EXPECT_EQ(document.find("italic").charFormat().fontWeight(), QFont::Normal) << depth;
        EXPECT_TRUE(document.find("italic").charFormat().fontItalic()) << depth;
        EXPECT_FALSE(document.find("plain").charFormat().fontItalic()) << depth;
    }
}

// A row of as many columns as a table takes, then a coloured row of cells beyond its right edge.
QByteArray rowsBeyondTheColumns()
{
    // The first row's boundaries, 100 to 102400, make 1024 columns. The second row's boundaries at
    // 102400, 102500 and 102600 lie at and beyond that right edge; each is coloured by \clcbpat1,
    // and the last is merged into the cell above.
    QByteArray rtf = "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\trowd";
    for (int c = 1; c <= 1024; ++c)
        rtf += "\\cellx" + QByteArray::number(c * 100);
    rtf += "\\intbl a\\cell\\row\\trowd\\clcbpat1\\cellx102400\\clcbpat1\\cellx102500\\clcbpat1\\clvmrg\\cellx102600";
    return rtf + "\\intbl b\\cell c\\cell d\\cell\\row}";
}

// Rules the expected texts show: nothing after the document's closing brace is read; text ends
// where a truncated escape or a lone backslash stands; a bad hex escape drops its \' and keeps the
// letters; unknown destinations are skipped and unknown words ignored; \bin skips its count of raw
// bytes, and a count beyond the end drops the rest; plain text that is not RTF reads as UTF-8 or
// code page 1251; cells and rows beyond any row definition still make paragraphs; a million levels
// of nesting still read as "adeepb".
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBrokenInput,
    ::testing::Values(
        Broken{"empty", "", ""},
        Broken{"a text box begun twice in one group ends once, and the table around it goes on",
               "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a{\\shp{\\*\\shpinst{\\shptxt \\shpinst\\shptxt box}}}\\cell b\\cell\\row"
               "\\trowd\\cellx1000\\intbl c\\cell\\row\\pard after\\par}",
               "\na\nbox\n\nb\nc\n\nafter"},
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
        Broken{"a list item in a table cell at the end", "{\\rtf1\\intbl\\ls1 a\\cell}", "\na\n"},
        Broken{"cells beyond any row", "{\\rtf1 a\\cell\\cell\\row\\row\\cell}", "a\n\n\n\n\n"},
        Broken{"nesting as deep as Outlook's HTML in RTF", deepNesting(3000), "adeepb"},
        Broken{"nesting deeper than the reader keeps groups for", deepNesting(1000000), "adeepb"},
        Broken{"nesting the reader follows", deepNesting(50), "adeepb"},
        Broken{"a control word of many letters", "{\\rtf1 " + QByteArray(100000, 'a').prepend("\\") + " x}", "x"},
        Broken{"a row with cells beyond the columns a table can have", rowsBeyondTheColumns(),
               "\na" + QString(1024, '\n') + "b c\nd\n"}));

} // namespace
