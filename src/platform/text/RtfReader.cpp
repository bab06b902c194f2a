// The RTF reader: a tokenizer over the bytes and a stack of group states; text runs go into the
// document through one cursor, a run at a time.
#include "platform/text/Cp1251.h"
#include "platform/text/Rtf.h"

#include <QHash>
#include <QImage>
#include <QUrl>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <memory>
#include <vector>

namespace text {
namespace {

// Deeper groups are read as skipped, so that hostile nesting costs neither stack nor memory.
constexpr int MaxDepth = 200;
// Control-word names are short; longer runs of letters are cut here.
constexpr int MaxWordLength = 32;
// Indents and spacings beyond 22 inches (in twips) are cut there.
constexpr int MaxTwips = 31680;
// A picture's data beyond this many bytes is not kept (the picture is dropped).
constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;

enum class Destination { Text, FontTable, ColorTable, ListNumbering, Picture, FieldInstruction, Skip };

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct CharState
{
    int font = -1; // -1: the default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour-table index; 0 is automatic
    int background = 0;
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
    bool protect = false;
    int link = 0; // 1-based index of the hyperlink the text belongs to, 0 for none
    bool operator==(const CharState &) const = default;
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0, right = 0, first = 0; // twips
    int before = 0, after = 0;
    int lineSpacing = 0; // \sl: >0 at least, <0 exactly, 0 single
    bool multiple = false; // \slmult1: lineSpacing in 240ths of a line
    ListKind list = ListKind::None;
};

struct Group
{
    Destination destination = Destination::Text;
    CharState chars;
    int unicodeSkip = 1; // \ucN
    bool ignorable = false; // the group began with \*
    bool first = true; // no control word read yet in this group
    int fieldLink = 0; // the hyperlink of the field this group holds, once its instruction is read
};

// A picture being read (\pict): its data and the size it is shown at.
struct Picture
{
    QByteArray data;
    int nibble = -1; // the high half of a byte whose low half is still to come
    bool known = false; // PNG or JPEG data, which the document can show
    bool tooLarge = false;
    int goalWidth = 0, goalHeight = 0; // twips
    int scaleX = 100, scaleY = 100;
};

struct Font
{
    QByteArray name; // bytes in the font's own code page until the entry is complete
    QString family;
    int charset = 1;
    int codePage = 0; // \cpgN, 0 when not given
    bool complete = false;
};

int clampInt(long long value, int low, int high)
{
    return int(std::clamp<long long>(value, low, high));
}

// The code page of a font charset (\fcharsetN); 0 for "the document's code page".
int charsetCodePage(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252; // symbol fonts: bytes stand for themselves
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 10000: return "macintosh";
    case 932: return "Shift_JIS";
    case 949: return "EUC-KR";
    case 936: return "GBK";
    case 950: return "Big5";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 65001: return "UTF-8";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

class Decoders
{
public:
    QString decode(const QByteArray &bytes, int codePage)
    {
        if (codePage == 1251)
            return fromCp1251(bytes);
        auto it = m_decoders.find(codePage);
        if (it == m_decoders.end()) {
            auto decoder = std::make_unique<QStringDecoder>(codecName(codePage).constData());
            if (!decoder->isValid())
                decoder = std::make_unique<QStringDecoder>(QStringConverter::Latin1);
            it = m_decoders.emplace(codePage, std::move(decoder)).first;
        }
        QStringDecoder &decoder = *it->second;
        decoder.resetState();
        return decoder.decode(bytes);
    }

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is never text of the document, with or without \*.
bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> skipped = {
        "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "pntext", "listtext", "objdata",
        "objclass", "xe", "tc", "filetbl", "revtbl", "rsidtbl", "listtable", "listoverridetable",
        "template", "nonshppict", "shpinst", "falt", "panose", "themedata", "colorschememapping",
        "datastore", "latentstyles", "generator", "mmathPr", "pgdsctbl", "fchars", "lchars",
        "bkmkstart", "bkmkend", "author", "operator", "title", "subject", "keywords", "comment",
        "doccomm", "company", "category", "manager", "hlinkbase", "atnid", "atnauthor", "annotation",
        "pntxta", "pntxtb", "userprops", "xmlnstbl", "wgrffmtfilter", "ftnsep", "ftnsepc", "aftnsep"};
    return skipped.contains(word);
}

class Reader
{
public:
    Reader(const QByteArray &bytes, QTextDocument &document)
        : m_bytes(bytes)
        , m_document(document)
        , m_cursor(&document)
    {
    }

    void run();

private:
    Group &group() { return m_groups.back(); }

    void openGroup();
    void closeGroup();
    void completeFont();
    void controlWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void hexByte(int value);
    void unicode(int value);
    void appendText(const QString &text);
    void appendBytes(char byte);

    void destinationWord(const QByteArray &word, bool hasParam, int param);
    void fontTableWord(const QByteArray &word, int param);
    void pictureWord(const QByteArray &word, int param);
    void pictureByte(char c);
    void insertPicture();
    int hyperlink();
    void colorTableWord(const QByteArray &word, int param);
    void listWord(const QByteArray &word, int param);
    void characterWord(const QByteArray &word, bool hasParam, int param);

    int codePageOf(int font) const;
    void flushBytes();
    void flushRun();
    QTextCharFormat charFormat(const CharState &state) const;
    QTextBlockFormat blockFormat() const;
    void endParagraph();
    void finishBlock();

    const QByteArray &m_bytes;
    QTextDocument &m_document;
    QTextCursor m_cursor;
    Decoders m_decoders;

    std::vector<Group> m_groups;
    int m_skippedDepth = 0; // groups opened beyond MaxDepth
    bool m_finished = false;
    int m_pendingSkip = 0; // fallback characters still to skip after \uN

    int m_codePage = 1252; // \ansicpgN
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_currentFont = 0; // the font-table entry being read
    std::vector<QColor> m_colors; // the colour table; its first entry is automatic
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    ParaState m_para;
    QTextList *m_list = nullptr; // the list the previous paragraph belongs to
    ListKind m_listKind = ListKind::None;

    Picture m_picture;
    int m_pictures = 0;
    QByteArray m_fieldInstruction;
    QStringList m_links;

    QByteArray m_bytesRun; // text bytes not yet decoded
    int m_bytesCodePage = 0;
    QString m_run;
    CharState m_runState;
    bool m_runOpen = false;
};

void Reader::run()
{
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    m_groups.push_back(Group{});
    const qsizetype size = m_bytes.size();
    qsizetype i = 0;
    while (i < size && !m_finished) {
        const char c = m_bytes[i++];
        if (c == '{') {
            flushBytes();
            openGroup();
        } else if (c == '}') {
            flushBytes();
            closeGroup();
        } else if (c == '\\') {
            if (i >= size)
                break;
            const char next = m_bytes[i];
            if (isLetter(next)) {
                const qsizetype start = i;
                while (i < size && isLetter(m_bytes[i]))
                    ++i;
                const QByteArray word = m_bytes.mid(start, std::min<qsizetype>(i - start, MaxWordLength));
                bool negative = false;
                if (i < size && m_bytes[i] == '-' && i + 1 < size && m_bytes[i + 1] >= '0' && m_bytes[i + 1] <= '9') {
                    negative = true;
                    ++i;
                }
                bool hasParam = false;
                long long value = 0;
                while (i < size && m_bytes[i] >= '0' && m_bytes[i] <= '9') {
                    hasParam = true;
                    if (value < 1'000'000'000'0LL)
                        value = value * 10 + (m_bytes[i] - '0');
                    ++i;
                }
                if (i < size && m_bytes[i] == ' ')
                    ++i;
                const int param = clampInt(negative ? -value : value, -2147483647, 2147483647);
                if (word == "bin" && hasParam) {
                    // Binary data of the given length follows; it is no text, but may be a
                    // picture's data.
                    flushBytes();
                    const qsizetype length = std::min<qsizetype>(std::max(param, 0), size - i);
                    if (m_skippedDepth == 0 && group().destination == Destination::Picture && m_picture.known) {
                        if (m_picture.data.size() + length > MaxPictureBytes)
                            m_picture.tooLarge = true;
                        else
                            m_picture.data.append(m_bytes.mid(i, length));
                    }
                    i += length;
                    continue;
                }
                controlWord(word, hasParam, param);
            } else if (next == '\'') {
                ++i;
                if (i + 1 >= size)
                    break; // cut off inside the escape
                const int high = hexValue(m_bytes[i]);
                const int low = hexValue(m_bytes[i + 1]);
                if (high >= 0 && low >= 0) {
                    i += 2;
                    hexByte(high * 16 + low);
                }
            } else {
                ++i;
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n' || c == 0) {
            continue;
        } else {
            textByte(c);
        }
    }
    // Truncated input: what was read so far is kept.
    flushBytes();
    flushRun();
    finishBlock();
}

void Reader::openGroup()
{
    m_pendingSkip = 0;
    if (m_skippedDepth > 0 || int(m_groups.size()) > MaxDepth) {
        ++m_skippedDepth;
        return;
    }
    Group inner = group();
    inner.ignorable = false;
    inner.first = true;
    m_groups.push_back(inner);
}

void Reader::closeGroup()
{
    m_pendingSkip = 0;
    if (m_skippedDepth > 0) {
        --m_skippedDepth;
        return;
    }
    if (m_groups.size() <= 1)
        return;
    const Group closed = m_groups.back();
    m_groups.pop_back();
    if (m_groups.size() == 1)
        m_finished = true; // the document's own group is closed: what follows is no part of it
    if (closed.destination == Destination::Picture && group().destination != Destination::Picture)
        insertPicture();
    if (closed.destination == Destination::FieldInstruction && group().destination != Destination::FieldInstruction)
        group().fieldLink = hyperlink();
    if (closed.destination == Destination::FontTable)
        completeFont(); // an entry without its closing semicolon
}

void Reader::completeFont()
{
    const auto it = m_fonts.find(m_currentFont);
    if (it == m_fonts.end() || it->complete)
        return;
    it->complete = true;
    it->family = m_decoders.decode(it->name, codePageOf(m_currentFont)).trimmed();
}

void Reader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    Group &g = group();
    const bool first = g.first;
    g.first = false;
    if (m_skippedDepth > 0 || g.destination == Destination::Skip)
        return;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    if (first && g.ignorable && word != "pn" && word != "shppict" && word != "fldinst") {
        // An optional destination this reader does not know.
        g.destination = Destination::Skip;
        return;
    }
    destinationWord(word, hasParam, param);
}

void Reader::destinationWord(const QByteArray &word, bool hasParam, int param)
{
    Group &g = group();
    if (word == "fonttbl") {
        flushBytes();
        g.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        g.destination = Destination::ColorTable;
    } else if (word == "pn") {
        g.destination = Destination::ListNumbering;
        m_para.list = ListKind::Bullet;
    } else if (word == "fldinst") {
        flushBytes();
        g.destination = Destination::FieldInstruction;
        m_fieldInstruction.clear();
    } else if (word == "fldrslt") {
        g.chars.link = g.fieldLink;
    } else if (word == "pict") {
        flushBytes();
        g.destination = Destination::Picture;
        m_picture = Picture{};
    } else if (g.destination == Destination::Picture) {
        pictureWord(word, param);
    } else if (isSkippedDestination(word)) {
        flushBytes();
        g.destination = Destination::Skip;
    } else if (g.destination == Destination::FontTable) {
        fontTableWord(word, param);
    } else if (g.destination == Destination::ColorTable) {
        colorTableWord(word, param);
    } else if (g.destination == Destination::ListNumbering) {
        listWord(word, param);
    } else {
        characterWord(word, hasParam, param);
    }
}

void Reader::pictureWord(const QByteArray &word, int param)
{
    if (word == "pngblip" || word == "jpegblip")
        m_picture.known = true;
    else if (word == "picwgoal")
        m_picture.goalWidth = std::clamp(param, 0, MaxTwips);
    else if (word == "pichgoal")
        m_picture.goalHeight = std::clamp(param, 0, MaxTwips);
    else if (word == "picscalex")
        m_picture.scaleX = std::clamp(param, 1, 1000);
    else if (word == "picscaley")
        m_picture.scaleY = std::clamp(param, 1, 1000);
}

void Reader::pictureByte(char c)
{
    const int value = hexValue(c);
    if (value < 0 || !m_picture.known || m_picture.tooLarge)
        return;
    if (m_picture.nibble < 0) {
        m_picture.nibble = value;
        return;
    }
    if (m_picture.data.size() >= MaxPictureBytes) {
        m_picture.tooLarge = true;
        m_picture.data.clear();
        return;
    }
    m_picture.data.append(char(m_picture.nibble * 16 + value));
    m_picture.nibble = -1;
}

void Reader::insertPicture()
{
    if (!m_picture.known || m_picture.tooLarge || m_picture.data.isEmpty())
        return;
    QImage image;
    if (!image.loadFromData(m_picture.data) || image.isNull())
        return;
    flushRun();
    const QString name = QStringLiteral("rtf-picture-%1").arg(++m_pictures);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // Shown at the size the file asks for; twips to pixels at 96 dots per inch.
    format.setWidth((m_picture.goalWidth > 0 ? m_picture.goalWidth / 15.0 : image.width()) * m_picture.scaleX / 100.0);
    format.setHeight((m_picture.goalHeight > 0 ? m_picture.goalHeight / 15.0 : image.height()) * m_picture.scaleY / 100.0);
    m_cursor.insertImage(format);
}

int Reader::hyperlink()
{
    // HYPERLINK "target" with optional switches; the target may also stand unquoted.
    const QString instruction = m_decoders.decode(m_fieldInstruction, m_codePage).trimmed();
    if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return 0;
    QString rest = instruction.mid(9).trimmed();
    while (rest.startsWith('\\')) // switches such as \l "anchor" come before or after the target
        rest = rest.section(' ', 1).trimmed();
    QString target;
    if (rest.startsWith('"'))
        target = rest.mid(1).section('"', 0, 0);
    else
        target = rest.section(' ', 0, 0);
    if (target.isEmpty() || m_links.size() >= 65536)
        return 0;
    m_links.append(target);
    return int(m_links.size());
}

void Reader::fontTableWord(const QByteArray &word, int param)
{
    if (word == "f") {
        m_currentFont = param;
        m_fonts[param] = Font{};
    } else if (word == "fcharset") {
        m_fonts[m_currentFont].charset = param;
    } else if (word == "cpg") {
        m_fonts[m_currentFont].codePage = param;
    }
}

void Reader::colorTableWord(const QByteArray &word, int param)
{
    const int value = std::clamp(param, 0, 255);
    if (word == "red")
        m_red = value;
    else if (word == "green")
        m_green = value;
    else if (word == "blue")
        m_blue = value;
    else
        return;
    m_colorGiven = true;
}

void Reader::listWord(const QByteArray &word, int)
{
    if (word == "pnlvlblt")
        m_para.list = ListKind::Bullet;
    else if (word == "pnlvlbody" || word == "pnlvlcont" || word == "pndec")
        m_para.list = ListKind::Decimal;
    else if (word == "pnlcltr")
        m_para.list = ListKind::LowerAlpha;
    else if (word == "pnucltr")
        m_para.list = ListKind::UpperAlpha;
    else if (word == "pnlcrm")
        m_para.list = ListKind::LowerRoman;
    else if (word == "pnucrm")
        m_para.list = ListKind::UpperRoman;
}

void Reader::characterWord(const QByteArray &word, bool hasParam, int param)
{
    CharState &c = group().chars;
    const bool on = !hasParam || param != 0;
    const int twips = std::clamp(param, -MaxTwips, MaxTwips);
    if (word == "par" || word == "page" || word == "sect" || word == "row" || word == "nestrow") {
        endParagraph();
    } else if (word == "line") {
        appendText(QString(QChar::LineSeparator));
    } else if (word == "tab" || word == "cell" || word == "nestcell") {
        // Table cells are read as text separated by tabs, a row to a paragraph.
        appendText(QStringLiteral("\t"));
    } else if (word == "u" && hasParam) {
        unicode(param);
    } else if (word == "uc") {
        group().unicodeSkip = std::clamp(param, 0, 16);
    } else if (word == "ansicpg") {
        if (param > 0)
            m_codePage = param;
    } else if (word == "mac") {
        m_codePage = 10000;
    } else if (word == "pc") {
        m_codePage = 437;
    } else if (word == "pca") {
        m_codePage = 850;
    } else if (word == "deff") {
        m_defaultFont = param;
    } else if (word == "plain") {
        const int skip = group().unicodeSkip;
        c = CharState{};
        group().unicodeSkip = skip;
    } else if (word == "f") {
        flushBytes();
        c.font = param;
    } else if (word == "fs") {
        c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word.startsWith("ul") && word != "ulc") {
        c.underline = on;
    } else if (word == "strike" || word == "striked") {
        c.strike = on;
    } else if (word == "cf") {
        c.foreground = std::max(param, 0);
    } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
        c.background = std::max(param, 0);
    } else if (word == "super") {
        c.vertical = 1;
    } else if (word == "sub") {
        c.vertical = 2;
    } else if (word == "protect") {
        c.protect = on;
    } else if (word == "nosupersub") {
        c.vertical = 0;
    } else if (word == "pard") {
        m_para = ParaState{};
    } else if (word == "ql") {
        m_para.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        m_para.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        m_para.alignment = Qt::AlignHCenter;
    } else if (word == "qj") {
        m_para.alignment = Qt::AlignJustify;
    } else if (word == "li") {
        m_para.left = twips;
    } else if (word == "ri") {
        m_para.right = twips;
    } else if (word == "fi") {
        m_para.first = twips;
    } else if (word == "sb") {
        m_para.before = std::max(twips, 0);
    } else if (word == "sa") {
        m_para.after = std::max(twips, 0);
    } else if (word == "sl") {
        m_para.lineSpacing = twips;
    } else if (word == "slmult") {
        m_para.multiple = on;
    } else if (word == "ls") {
        if (m_para.list == ListKind::None)
            m_para.list = ListKind::Bullet;
    } else if (word == "emdash") {
        appendText(QString(QChar(0x2014)));
    } else if (word == "endash") {
        appendText(QString(QChar(0x2013)));
    } else if (word == "bullet") {
        appendText(QString(QChar(0x2022)));
    } else if (word == "lquote") {
        appendText(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        appendText(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        appendText(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        appendText(QString(QChar(0x201D)));
    }
}

void Reader::controlSymbol(char c)
{
    Group &g = group();
    if (c == '*') {
        if (g.first)
            g.ignorable = true;
        return;
    }
    g.first = false;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(c);
        break;
    case '~':
        if (m_pendingSkip > 0)
            --m_pendingSkip;
        else if (g.destination == Destination::Text)
            appendText(QString(QChar(0x00A0)));
        break;
    case '_':
        if (m_pendingSkip > 0)
            --m_pendingSkip;
        else if (g.destination == Destination::Text)
            appendText(QString(QChar(0x2011)));
        break;
    case '\r':
    case '\n':
        if (g.destination == Destination::Text && m_skippedDepth == 0)
            endParagraph();
        break;
    default:
        break; // optional hyphen and the like
    }
}

void Reader::textByte(char c)
{
    if (m_skippedDepth > 0)
        return;
    Group &g = group();
    g.first = false;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    switch (g.destination) {
    case Destination::Text:
        if (c == '\t')
            appendText(QStringLiteral("\t"));
        else
            appendBytes(c);
        break;
    case Destination::FontTable:
        if (c == ';')
            completeFont();
        else if (!m_fonts[m_currentFont].complete && m_fonts[m_currentFont].name.size() < 256)
            m_fonts[m_currentFont].name.append(c);
        break;
    case Destination::Picture:
        pictureByte(c);
        break;
    case Destination::FieldInstruction:
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction.append(c);
        break;
    case Destination::ColorTable:
        if (c == ';') {
            if (m_colors.size() < 4096)
                m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorGiven = false;
        }
        break;
    default:
        break;
    }
}

void Reader::hexByte(int value)
{
    if (m_skippedDepth > 0)
        return;
    group().first = false;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    textByte(char(value));
}

void Reader::unicode(int value)
{
    const int unit = value < 0 ? value + 65536 : value;
    if (unit >= 0 && unit <= 0xFFFF)
        appendText(QString(QChar(char16_t(unit))));
    m_pendingSkip = group().unicodeSkip;
}

int Reader::codePageOf(int font) const
{
    const auto it = m_fonts.constFind(font < 0 ? m_defaultFont : font);
    if (it == m_fonts.constEnd())
        return m_codePage;
    if (it->codePage > 0)
        return it->codePage;
    const int fromCharset = charsetCodePage(it->charset);
    return fromCharset ? fromCharset : m_codePage;
}

void Reader::appendBytes(char byte)
{
    const CharState &state = group().chars;
    if (m_runOpen && !(state == m_runState))
        flushRun();
    const int codePage = codePageOf(state.font);
    if (!m_bytesRun.isEmpty() && codePage != m_bytesCodePage)
        flushBytes();
    m_runOpen = true;
    m_runState = state;
    m_bytesCodePage = codePage;
    m_bytesRun.append(byte);
}

void Reader::appendText(const QString &text)
{
    if (group().destination != Destination::Text)
        return;
    const CharState &state = group().chars;
    if (m_runOpen && !(state == m_runState))
        flushRun();
    flushBytes();
    m_runOpen = true;
    m_runState = state;
    m_run += text;
}

void Reader::flushBytes()
{
    if (m_bytesRun.isEmpty())
        return;
    m_run += m_decoders.decode(m_bytesRun, m_bytesCodePage);
    m_bytesRun.clear();
}

void Reader::flushRun()
{
    flushBytes();
    if (!m_run.isEmpty())
        m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
    m_runOpen = false;
}

QTextCharFormat Reader::charFormat(const CharState &state) const
{
    QTextCharFormat format;
    const auto font = m_fonts.constFind(state.font < 0 ? m_defaultFont : state.font);
    if (font != m_fonts.constEnd() && !font->family.isEmpty())
        format.setFontFamilies(QStringList{font->family});
    format.setFontPointSize(state.halfPoints / 2.0);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    if (state.foreground > 0 && state.foreground < int(m_colors.size()) && m_colors[state.foreground].isValid())
        format.setForeground(m_colors[state.foreground]);
    if (state.background > 0 && state.background < int(m_colors.size()) && m_colors[state.background].isValid())
        format.setBackground(m_colors[state.background]);
    if (state.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (state.protect)
        format.setProperty(ProtectedTextProperty, true);
    if (state.link > 0 && state.link <= m_links.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_links[state.link - 1]);
    }
    return format;
}

QTextBlockFormat Reader::blockFormat() const
{
    // Twips to the document's pixels at 96 dots per inch: 15 twips a pixel.
    QTextBlockFormat format;
    format.setAlignment(m_para.alignment);
    format.setLeftMargin(m_para.left / 15.0);
    format.setRightMargin(m_para.right / 15.0);
    format.setTextIndent(m_para.first / 15.0);
    format.setTopMargin(m_para.before / 15.0);
    format.setBottomMargin(m_para.after / 15.0);
    if (m_para.multiple && m_para.lineSpacing > 0)
        format.setLineHeight(m_para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (m_para.lineSpacing > 0)
        format.setLineHeight(m_para.lineSpacing / 15.0, QTextBlockFormat::MinimumHeight);
    else if (m_para.lineSpacing < 0)
        format.setLineHeight(-m_para.lineSpacing / 15.0, QTextBlockFormat::FixedHeight);
    return format;
}

void Reader::finishBlock()
{
    m_cursor.setBlockFormat(blockFormat());
    if (m_para.list == ListKind::None) {
        m_list = nullptr;
        return;
    }
    if (m_list && m_listKind == m_para.list) {
        m_list->add(m_cursor.block());
        return;
    }
    QTextListFormat format;
    switch (m_para.list) {
    case ListKind::Decimal: format.setStyle(QTextListFormat::ListDecimal); break;
    case ListKind::LowerAlpha: format.setStyle(QTextListFormat::ListLowerAlpha); break;
    case ListKind::UpperAlpha: format.setStyle(QTextListFormat::ListUpperAlpha); break;
    case ListKind::LowerRoman: format.setStyle(QTextListFormat::ListLowerRoman); break;
    case ListKind::UpperRoman: format.setStyle(QTextListFormat::ListUpperRoman); break;
    default: format.setStyle(QTextListFormat::ListDisc); break;
    }
    m_list = m_cursor.createList(format);
    m_listKind = m_para.list;
}

void Reader::endParagraph()
{
    flushRun();
    finishBlock();
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(group().chars));
}

} // namespace

bool IsRtf(const QByteArray &bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

void ReadRtf(const QByteArray &bytes, QTextDocument &document)
{
    if (!IsRtf(bytes)) {
        document.setPlainText(fromUtf8OrCp1251(bytes));
        return;
    }
    Reader(bytes, document).run();
}

} // namespace text
