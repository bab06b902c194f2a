// Taking a stored FB2 file apart for the rebuild, and the rebuilder's text helpers.
#include "fb2/UBookWrite.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QByteArray kXLink = "http://www.w3.org/1999/xlink";

// A stored file in pieces, so that a test can say which bytes must come through unchanged.
struct StoredBook
{
    QByteArray declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    // Two spaces after the element name and XLink bound only to "l": the prepared root tag closes
    // the gap and gains an xmlns:xlink declaration.
    QByteArray root = "<FictionBook  xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                      "xmlns:l=\"http://www.w3.org/1999/xlink\">";
    // Holds bytes of the single-byte encoding and the cover reference "#cover.jpg"; none of it may
    // reach Kept.
    QByteArray description = " <description>\n  <title-info><book-title>Old \xc0\xc1</book-title>\n"
                             "   <coverpage><image l:href=\"#cover.jpg\"/></coverpage>\n"
                             "  </title-info>\n </description>\n";
    // From after the first body's start tag to the end of the last body: it must stay byte-exact.
    QByteArray bodies = "<section><p>\xcf\xf0\xe8\xe2\xe5\xf2 \xff\xfe\x80 bad UTF-8 \xc3\x28</p>\r\n"
                        "\n  <p><image l:href=\"#pic.png\"/></p></section>\n </body>\n"
                        " <body name=\"notes\"><section id=\"n1\"><p>Note</p></section></body>";
    QByteArray picture = " <binary content-type=\"image/png\" id=\"pic.png\">iVBORw0K\nGgo=</binary>\n";
    // Its id is the coverpage href without the '#', so it is the old cover and must be dropped.
    QByteArray cover = " <binary content-type=\"image/jpeg\" id=\"cover.jpg\">/9j/4AAQ\nSkZJRg==</binary>\n";
    // Attributes in the other order and referenced by nothing, yet kept: only the cover binary is
    // removed.
    QByteArray other = " <binary id=\"x.gif\" content-type=\"image/gif\">R0lGOD==</binary>\n";

    QByteArray bytes() const
    {
        // The first body's start tag carries name="main", and two line breaks follow the last
        // body; Kept differs from these bytes only there.
        return declaration + "\n" + root + "\n" + description + " <body name=\"main\">" + bodies + "\n\n"
               + picture + cover + other + "</FictionBook>\n";
    }
};

} // namespace

TEST(PrepareStoredFile, KeepsTheBodiesAndOtherBinariesByteForByteAndDropsDescriptionCoverAndRootEnd)
{
    const StoredBook book;

    const TBookWriter::PreparedFile prepared = TBookWriter::PrepareStoredFile(book.bytes());

    EXPECT_EQ(prepared.FirstLine, book.declaration);
    EXPECT_EQ(prepared.Encoding, "WINDOWS-1251");
    // The added xmlns:xlink comes first, and the original attributes follow with single spaces
    // between them.
    EXPECT_EQ(prepared.RootTag, "<FictionBook xmlns:xlink=\"" + kXLink
                                    + "\" xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                                      "xmlns:l=\"http://www.w3.org/1999/xlink\">");
    // The first body's start tag becomes plain, the blank line after the last body goes.
    EXPECT_EQ(prepared.Kept, "<body>" + book.bodies + "\n" + book.picture + book.other);
}

// Cases: only "l" declared, so xlink is added; xlink declared and the tag broken over lines, so
// only the whitespace changes; x used twice and X once, each declared once, by case, in order of
// first use.
TEST(PrepareStoredFile, DeclaresTheXLinkPrefixAndEveryUndeclaredHrefPrefixOnce)
{
    struct Case
    {
        QByteArray root;
        QByteArray body;
        QByteArray rootTag;
    };
    const QByteArray fb = "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"";
    const Case cases[] = {
        {"<FictionBook " + fb + " xmlns:l=\"" + kXLink + "\">", "<image l:href=\"#a\"/>",
         "<FictionBook xmlns:xlink=\"" + kXLink + "\" " + fb + " xmlns:l=\"" + kXLink + "\">"},
        {"<FictionBook \n   " + fb + " xmlns:xlink=\"" + kXLink + "\">", "<image xlink:href=\"#a\"/>",
         "<FictionBook " + fb + " xmlns:xlink=\"" + kXLink + "\">"},
        {"<FictionBook " + fb + " xmlns:xlink=\"" + kXLink + "\">",
         "<image x:href=\"#a\"/><image x:href=\"#b\"/><a X:href=\"#c\">c</a>",
         "<FictionBook xmlns:x=\"" + kXLink + "\" xmlns:X=\"" + kXLink + "\" " + fb + " xmlns:xlink=\""
             + kXLink + "\">"},
    };
    for (const Case &c : cases) {
        const QByteArray file = "<?xml version=\"1.0\"?>\n" + c.root + "\n<body>" + c.body
                                + "</body>\n</FictionBook>\n";
        EXPECT_EQ(TBookWriter::PrepareStoredFile(file).RootTag, c.rootTag) << c.root.toStdString();
    }
}

TEST(PrepareStoredFile, TakesTheEncodingTheFileReallyUses)
{
    const QByteArray rest = "<FictionBook><body><p>x</p></body></FictionBook>";
    struct Case
    {
        QByteArray declaration;
        QString encoding;
    };
    // Double or single quotes, spaces around '=' and lower case all read; with no encoding
    // attribute, or no declaration at all, the encoding is UTF-8.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8"},
        {"<?xml version='1.0' encoding='windows-1251'?>", "WINDOWS-1251"},
        {"<?xml version=\"1.0\" encoding = \"koi8-r\" ?>", "KOI8-R"},
        {"<?xml version=\"1.0\"?>", "UTF-8"},
        {"", "UTF-8"},
    };
    for (const Case &c : cases) {
        // The CR LF after the declaration is not part of FirstLine; an empty declaration gives an
        // empty FirstLine.
        const TBookWriter::PreparedFile prepared = TBookWriter::PrepareStoredFile(c.declaration + "\r\n" + rest);
        EXPECT_EQ(prepared.Encoding, c.encoding) << c.declaration.toStdString();
        EXPECT_EQ(prepared.FirstLine, c.declaration);
    }
    // A declaration that shares its line with the root tag gives only itself.
    const TBookWriter::PreparedFile oneLine =
        TBookWriter::PrepareStoredFile("<?xml version=\"1.0\"?>" + rest);
    // FirstLine ends at "?>" even when the root tag follows on the same line.
    EXPECT_EQ(oneLine.FirstLine, "<?xml version=\"1.0\"?>");
    // With no line break after the last body, Kept still ends in one, here CR LF.
    EXPECT_EQ(oneLine.Kept, "<body><p>x</p></body>\r\n");
}

TEST(PrepareStoredFile, ReadsA16BitFileByItsCharacters)
{
    const QString text = QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<FictionBook>"
                                        "<description/>\n<body><p>Привет</p></body>\n</FictionBook>\n");
    // The string's UTF-16 code units as they lie in memory, byte order mark first.
    const QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);

    const TBookWriter::PreparedFile prepared = TBookWriter::PrepareStoredFile(bytes);

    // The declaration says only UTF-16; the result names the byte order as well.
    EXPECT_EQ(prepared.Encoding, "UTF-16LE");
    const QString kept = QStringLiteral("<body><p>Привет</p></body>\n");
    EXPECT_EQ(prepared.Kept, QByteArray(reinterpret_cast<const char *>(kept.utf16()), kept.size() * 2));
    EXPECT_EQ(prepared.FirstLine, bytes.left(prepared.FirstLine.size()));
    EXPECT_TRUE(prepared.FirstLine.startsWith("\xff\xfe<\0?\0x\0"));
}

// The cover id holds '(', ')', '[', ']' and '.', and the second id differs only by 'x' for '.', so
// matching the id as a pattern would remove both; the cover's id also comes before content-type.
TEST(PrepareStoredFile, RemovesTheOldCoverByItsIdWhateverTheAttributeOrderAndPatternCharacters)
{
    const QByteArray file =
        "<?xml version=\"1.0\"?>\n<FictionBook>\n<description><coverpage><image l:href=\"#(c)[1].jpg\"/>"
        "</coverpage></description>\n<body><p>x</p></body>\n"
        "<binary id=\"(c)[1].jpg\" content-type=\"image/png\">AAAA</binary>\n"
        "<binary content-type=\"image/jpeg\" id=\"(c)[1]xjpg\">BBBB</binary>\n</FictionBook>";

    const TBookWriter::PreparedFile prepared = TBookWriter::PrepareStoredFile(file);

    EXPECT_EQ(prepared.Kept, "<body><p>x</p></body>\n"
                             "<binary content-type=\"image/jpeg\" id=\"(c)[1]xjpg\">BBBB</binary>\n");
}

TEST(PrepareStoredFile, RefusesAFileWithoutBodyOrText)
{
    EXPECT_THROW(TBookWriter::PrepareStoredFile("<?xml version=\"1.0\"?>\n<FictionBook><description/>"
                                                "</FictionBook>"),
                 BookWriteError);
    // Empty input and input of only zero bytes are refused as having no text.
    EXPECT_THROW(TBookWriter::PrepareStoredFile(""), BookWriteError);
    EXPECT_THROW(TBookWriter::PrepareStoredFile(QByteArray("\0\0\0\0", 4)), BookWriteError);
}

TEST(BookWriterText, EncodesTheCoverInLinesOf72Characters)
{
    // Base64 turns 54 bytes into exactly 72 characters, so 53 to 56 probe one line's edge, 108
    // gives two full lines, and 0 the empty cover.
    for (const int size : {0, 1, 53, 54, 55, 56, 108, 1000}) {
        QByteArray cover;
        for (int i = 0; i < size; ++i)
            cover += char(i * 37 + 11);
        const QStringList lines = TBookWriter::EncodeCover(cover);
        // Joined, the lines are one unbroken base64 text, with no padding or breaks inside.
        EXPECT_EQ(lines.join(QString()), QString::fromLatin1(cover.toBase64())) << size;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), 72) << size;
    }
    // With 55 bytes, 54 fill the first line; the last 'x' (0x78, bits 011110 00) gives 'e', 'A'
    // and two pads.
    EXPECT_EQ(TBookWriter::EncodeCover(QByteArray(55, 'x')).last(), "eA==");
}

TEST(BookWriterText, WritesTheTextInTheFileEncodingWithReferencesForWhatItLacks)
{
    // ℵ is U+2135, decimal 8501, and has no place in the single-byte Cyrillic encodings.
    const QString text = QStringLiteral("Война & ℵ");
    EXPECT_EQ(TBookWriter::ToFileEncoding("UTF-8", text), text.toUtf8());
    // The Cyrillic letters map to single bytes, ℵ becomes the reference &#8501;, and '&' is left
    // unescaped.
    EXPECT_EQ(TBookWriter::ToFileEncoding("WINDOWS-1251", text), "\xc2\xee\xe9\xed\xe0 & &#8501;");
    EXPECT_EQ(TBookWriter::ToFileEncoding("KOI8-R", text), "\xf7\xcf\xca\xce\xc1 & &#8501;");
    const QByteArray utf16 = TBookWriter::ToFileEncoding("UTF-16LE", QStringLiteral("Ж"));
    EXPECT_EQ(utf16, QByteArray("\x16\x04", 2));
    // An unknown encoding name throws instead of falling back.
    EXPECT_THROW(TBookWriter::ToFileEncoding("NO-SUCH-CHARSET", text), BookWriteError);
}

TEST(BookWriterText, EscapesMarkupAndDropsWhatXmlCannotHold)
{
    // <, >, & and " become entities, the apostrophe and tab stay, U+0001 is dropped since XML 1.0
    // cannot hold it, and Cyrillic passes through.
    EXPECT_EQ(XmlEscape(QStringLiteral("a<b>&\"c\" 'd'\x01\tе")), "a&lt;b&gt;&amp;&quot;c&quot; 'd'\tе");
}

TEST(BookWriterText, SanitizesFileNames)
{
    // Letters, digits, '!', '-' and '_' stay; '.', space, '/', '\\' and 'ÿ' each become one '_',
    // so "/../" gives four underscores.
    EXPECT_EQ(TBookWriter::SanitizeFileName(QStringLiteral("Ёлки.Tale Two/../x!-_9ÿ\\")),
              QStringLiteral("Ёлки_Tale_Two____x!-_9__"));
}
