// The RTF reader: a tokenizer over the bytes and a stack of group states; text runs go into the
// document through one cursor, a run at a time. A paragraph mark only ends its paragraph: the
// next one opens when something is written into it, so that the document's last mark adds no
// empty paragraph. Table cells are entered the same way, when their content comes.
#include "platform/text/Cp1251.h"
#include "platform/text/Rtf.h"
#include "platform/text/RtfCharsets.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace text {
namespace {

// Groups kept on the group stack; deeper ones have no state of their own (see overflowWord), so
// that hostile nesting costs no more memory than this. Outlook's HTML in RTF nests 2 700 deep.
constexpr int MaxDepth = 100000;
// Control-word names are short; longer runs of letters are cut here.
constexpr int MaxWordLength = 32;
// Indents and spacings beyond 22 inches (in twips) are cut there.
constexpr int MaxTwips = 31680;
// Table boundaries (\cellx, \trleft) lie within this many twips of 0.
constexpr int MaxBoundary = 4 * MaxTwips;
// A picture's data beyond this many bytes is not kept (the picture is dropped).
constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;
// A list has at most nine levels.
constexpr size_t MaxListLevels = 9;
// A table row has at most this many cells; further cells go into the last one.
constexpr size_t MaxColumns = 64;

enum class Destination {
    Text,
    FontTable,
    ColorTable,
    ListNumbering, // \pn: a paragraph's numbering in the rich-edit form
    NumberBefore, // \pntxtb: text before a paragraph's number
    NumberAfter, // \pntxta: text after it
    ListTable, // \listtable: the lists of Word's form
    ListOverrides, // \listoverridetable: which list each \lsN stands for
    LevelText, // \leveltext: a list level's number text
    Picture,
    Shape, // \shpinst: a shape, of which only its pictures are read
    FieldInstruction,
    AnsiForm, // \upr: text given twice; its ANSI form is passed over for the Unicode one (\ud)
    Skip
};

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
    bool hidden = false;
    bool disabled = false;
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
    ListKind list = ListKind::None; // the rich-edit numbering (\pn)
    int numberStart = 1;
    QString numberBefore, numberAfter;
    int listOverride = 0; // Word's numbering (\lsN), which goes before \pn; 0 for none
    int listLevel = 0;
    bool inTable = false; // \intbl
};

// A level of a list of Word's form.
struct ListLevel
{
    int numberFormat = 0; // \levelnfc: 0 decimal, 1 and 2 upper and lower Roman, 3 and 4 letters, 23 bullet
    int start = 1;
    bool noRestart = false; // \levelnorestart: an item of a higher level does not restart the count
    QString text; // \leveltext: its length, then the text with the level numbers as characters 0 to 8
};

struct ListDefinition
{
    std::vector<ListLevel> levels;
};

// A cell of a table row as the row's definition gives it.
struct CellDefinition
{
    int right = 0; // \cellx: the cell's right edge, twips
    int background = 0; // colour-table index
    bool borders = false;
    bool mergeFirst = false, merged = false; // \clmgf, \clmrg
    bool mergeTop = false, mergedBelow = false; // \clvmgf, \clvmrg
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

// A picture being read (\pict): its data, its kind and the size it is shown at.
struct PictureState
{
    QByteArray data;
    QByteArray kind; // the picture's own words, kept as they came
    int nibble = -1; // the high half of a byte whose low half is still to come
    bool tooLarge = false;
    bool metafile = false; // \picw and \pich are in hundredths of a millimetre
    int width = 0, height = 0; // \picw, \pich
    int goalWidth = 0, goalHeight = 0; // twips
    int scaleX = 100, scaleY = 100;
};

struct Font
{
    QByteArray name; // bytes in the font's own code page, not yet decoded
    QString family; // the name read so far
    int charset = 1;
    int codePage = 0; // \cpgN, 0 when not given
    bool complete = false;
};

int clampInt(long long value, int low, int high)
{
    return int(std::clamp<long long>(value, low, high));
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
        "objclass", "xe", "tc", "filetbl", "revtbl", "rsidtbl", "listname", "levelnumbers",
        "template", "nonshppict", "falt", "panose", "themedata", "colorschememapping",
        "datastore", "latentstyles", "generator", "mmathPr", "pgdsctbl", "fchars", "lchars",
        "bkmkstart", "bkmkend", "author", "operator", "title", "subject", "keywords", "comment",
        "doccomm", "company", "category", "manager", "hlinkbase", "atnid", "atnauthor", "annotation",
        "userprops", "xmlnstbl", "wgrffmtfilter", "ftnsep", "ftnsepc", "aftnsep"};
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
    void fontNameByte(char byte);
    void fontNameChar(QChar c);
    void controlWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void hexByte(int value);
    void unicode(int value);
    QChar byteChar(char byte);
    bool appendNumberText(QChar c);
    void appendText(const QString &text);
    void appendBytes(char byte);

    void destinationWord(const QByteArray &word, bool hasParam, int param);
    void fontTableWord(const QByteArray &word, int param);
    void pictureWord(const QByteArray &word, bool hasParam, int param);
    void pictureByte(char c);
    void insertPicture();
    int hyperlink();
    void colorTableWord(const QByteArray &word, int param);
    void listWord(const QByteArray &word, int param);
    void listTableWord(const QByteArray &word, int param);
    QTextListFormat listFormat(const ListLevel &level) const;
    const ListLevel *listLevel(int listOverride, int level) const;
    QTextList *wordList();
    QTextList *richEditList();
    void overflowWord(const QByteArray &word, bool hasParam, int param);
    void characterWord(const QByteArray &word, bool hasParam, int param);
    bool textWord(const QByteArray &word, bool hasParam, int param);
    bool tableWord(const QByteArray &word, bool hasParam, int param);

    void beginContent();
    void enterCell();
    void endCell();
    bool joinsCellWithText() const;
    void endRow();
    void placeRow();
    int columnOfCell(int index) const;
    int columnEnding(int right, int start);
    void splitColumn(int column);
    void appendColumns(int count);
    int newCell(int row);
    void mergeRowCells(std::vector<int> &cells);
    bool joinsCellAbove(const std::vector<int> &cells, int column, int span) const;
    void mergeTableCells();
    void markNoCells(int row, int from, bool noCell);
    void finishTable();
    void leaveTable();

    int codePageOf(int font) const;
    void flushBytes();
    void flushRun();
    QTextCharFormat charFormat(const CharState &state) const;
    QTextBlockFormat blockFormat() const;
    void markEmptyBlock();
    void endParagraph();
    void finishBlock();

    const QByteArray &m_bytes;
    QTextDocument &m_document;
    QTextCursor m_cursor;
    Decoders m_decoders;

    std::vector<Group> m_groups;
    int m_overflowDepth = 0; // groups opened beyond MaxDepth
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
    bool m_pendingParagraph = false; // a paragraph mark ended the last paragraph
    CharState m_markChars; // the character formatting at that mark
    // Lists are held weakly: the document drops a list whose last paragraph leaves it.
    QPointer<QTextList> m_richEditList; // the rich-edit list the previous paragraph belongs to
    QTextListFormat m_richEditListFormat;
    std::vector<ListDefinition> m_listDefinitions;
    std::map<int, size_t> m_listIds; // \listid to the first definition that has it
    std::map<int, int> m_listOverrides; // \lsN to \listid
    int m_overrideList = 0; // the \listid of the \listoverride being read
    std::map<std::pair<int, int>, QPointer<QTextList>> m_wordLists; // by \ls and level

    QTextTable *m_table = nullptr; // the table being read
    int m_row = 0, m_cellIndex = 0; // the row and the cell of it the next content goes to
    bool m_inCell = false; // the cursor stands in that cell
    // The table's columns: the right boundaries of its rows' cells, all rows together (twips,
    // ascending), from the leftmost row's left edge.
    std::vector<int> m_columnEdges;
    int m_tableLeft = 0;
    std::vector<int> m_rowColumns; // the first column of each defined cell of the row, then its end
    // The cells of the rows read so far: for each row and column, the number of the cell that
    // covers it. Qt's table is merged only once the table ends: columns inserted into a table
    // that holds merged cells would corrupt Qt's grid of its cells.
    std::vector<std::vector<int>> m_cellOf;
    std::vector<int> m_cellTop; // by cell number, the row the cell begins in
    bool m_rowBorders = false; // the last row's cells have borders
    std::vector<CellDefinition> m_cells; // the current row's definition
    CellDefinition m_nextCell;
    int m_rowLeft = 0, m_cellGap = 0; // \trleft, \trgaph
    Qt::Alignment m_rowAlignment = Qt::AlignLeft;

    PictureState m_picture;
    bool m_shapePicture = false; // the shape being read gave a picture: its stand-in is not read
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
    // One edit block for the whole text: the document is laid out once at its end, not after
    // every run.
    QTextCursor edit(&m_document);
    edit.beginEditBlock();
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
                    if (group().destination == Destination::Picture) {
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
    if (!m_pendingParagraph && (m_inCell || !m_table))
        finishBlock(); // the last paragraph had no mark of its own
    if (m_table)
        finishTable();
    edit.endEditBlock();
}

void Reader::openGroup()
{
    m_pendingSkip = 0;
    if (m_overflowDepth > 0 || int(m_groups.size()) > MaxDepth) {
        ++m_overflowDepth;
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
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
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
    it->family = (it->family + m_decoders.decode(it->name, codePageOf(m_currentFont))).trimmed();
    it->name.clear();
}

void Reader::fontNameByte(char byte)
{
    Font &font = m_fonts[m_currentFont];
    if (!font.complete && font.name.size() < 256)
        font.name.append(byte);
}

// A character of a font name given as \uN: the bytes before it are decoded first.
void Reader::fontNameChar(QChar c)
{
    Font &font = m_fonts[m_currentFont];
    if (font.complete || font.family.size() >= 256)
        return;
    font.family += m_decoders.decode(font.name, codePageOf(m_currentFont)) + c;
    font.name.clear();
}

void Reader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    if (m_overflowDepth > 0) {
        overflowWord(word, hasParam, param);
        return;
    }
    Group &g = group();
    const bool first = g.first;
    g.first = false;
    if (g.destination == Destination::Skip)
        return;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    if (g.destination == Destination::AnsiForm) {
        if (first && g.ignorable && word == "ud")
            g.destination = Destination::Text;
        return;
    }
    if (first && g.ignorable && word != "pn" && word != "shppict" && word != "shpinst" && word != "fldinst"
        && word != "listtable" && word != "listoverridetable") {
        // An optional destination this reader does not know.
        g.destination = Destination::Skip;
        return;
    }
    destinationWord(word, hasParam, param);
}

// A word in a group beyond MaxDepth, which has no state of its own to change: its text goes
// into the deepest group's, in that group's format; what would change a format or begin a
// destination is passed over.
void Reader::overflowWord(const QByteArray &word, bool hasParam, int param)
{
    if (m_pendingSkip > 0)
        --m_pendingSkip;
    else if (group().destination == Destination::Text)
        textWord(word, hasParam, param);
}

void Reader::destinationWord(const QByteArray &word, bool hasParam, int param)
{
    Group &g = group();
    if (g.destination == Destination::Shape && word != "pict")
        return; // a shape's properties and the text of a text box
    if (word == "fonttbl") {
        flushBytes();
        g.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        g.destination = Destination::ColorTable;
    } else if (word == "pn") {
        g.destination = Destination::ListNumbering;
        m_para.list = ListKind::Bullet;
        m_para.numberStart = 1;
        m_para.numberBefore.clear();
        m_para.numberAfter.clear();
    } else if (word == "pntxtb" || word == "pntxta") {
        g.destination = word == "pntxtb" ? Destination::NumberBefore : Destination::NumberAfter;
    } else if (word == "listtable") {
        g.destination = Destination::ListTable;
    } else if (word == "listoverridetable") {
        g.destination = Destination::ListOverrides;
    } else if (word == "upr") {
        flushBytes();
        g.destination = Destination::AnsiForm;
    } else if (g.destination == Destination::ListTable || g.destination == Destination::ListOverrides
               || g.destination == Destination::LevelText) {
        listTableWord(word, param);
    } else if (word == "fldinst") {
        flushBytes();
        g.destination = Destination::FieldInstruction;
        m_fieldInstruction.clear();
    } else if (word == "fldrslt") {
        g.chars.link = g.fieldLink;
    } else if (word == "pict") {
        flushBytes();
        g.destination = Destination::Picture;
        m_picture = PictureState{};
    } else if (g.destination == Destination::Picture) {
        pictureWord(word, hasParam, param);
    } else if (word == "shpinst") {
        // A floating picture (a shape) is read where it stands, as an inline one.
        flushBytes();
        g.destination = Destination::Shape;
        m_shapePicture = false;
    } else if (word == "shprslt" && m_shapePicture) {
        g.destination = Destination::Skip;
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

void Reader::pictureWord(const QByteArray &word, bool hasParam, int param)
{
    // The size it is shown at is read; every other word of the picture is kept as it came.
    if (word == "picwgoal") {
        m_picture.goalWidth = std::clamp(param, 0, MaxTwips);
    } else if (word == "pichgoal") {
        m_picture.goalHeight = std::clamp(param, 0, MaxTwips);
    } else if (word == "picscalex") {
        m_picture.scaleX = std::clamp(param, 1, 1000);
    } else if (word == "picscaley") {
        m_picture.scaleY = std::clamp(param, 1, 1000);
    } else if (m_picture.kind.size() < 1024) {
        if (word == "picw")
            m_picture.width = std::clamp(param, 0, 1000000);
        else if (word == "pich")
            m_picture.height = std::clamp(param, 0, 1000000);
        else if (word == "wmetafile" || word == "emfblip" || word == "pmmetafile")
            m_picture.metafile = true;
        m_picture.kind += '\\' + word + (hasParam ? QByteArray::number(param) : QByteArray());
    }
}

void Reader::pictureByte(char c)
{
    const int value = hexValue(c);
    if (value < 0 || m_picture.tooLarge)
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
    const PictureState &p = m_picture;
    const Destination destination = group().destination;
    if (p.tooLarge || p.data.isEmpty() || (destination != Destination::Text && destination != Destination::Shape))
        return;
    m_shapePicture = destination == Destination::Shape;
    // Shown at the size the file asks for (twips to pixels at 96 dots per inch), else at its
    // natural size: a metafile's in hundredths of a millimetre, a bitmap's in pixels.
    const qreal natural = p.metafile ? 96 / 2540.0 : 1.0;
    qreal width = p.goalWidth > 0 ? p.goalWidth / 15.0 : p.width * natural;
    qreal height = p.goalHeight > 0 ? p.goalHeight / 15.0 : p.height * natural;
    if (width <= 0 || height <= 0) {
        const QImage image = PictureImage(Picture{p.kind, p.data, {}});
        width = image.width();
        height = image.height();
    }
    flushRun();
    beginContent();
    const qreal largest = MaxTwips / 15.0;
    const QSizeF size(std::min(width * p.scaleX / 100.0, largest), std::min(height * p.scaleY / 100.0, largest));
    m_cursor.setCharFormat(charFormat(group().chars)); // the picture's own format, not the text's before it
    InsertPicture(m_cursor, Picture{p.kind, p.data, size.isEmpty() ? QSizeF() : size});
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
    } else if (word == "u") {
        unicode(param);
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

void Reader::listWord(const QByteArray &word, int param)
{
    if (word == "pnstart")
        m_para.numberStart = std::clamp(param, 0, 32767);
    else if (word == "pnlvlblt")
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

void Reader::listTableWord(const QByteArray &word, int param)
{
    Group &g = group();
    ListLevel *level = m_listDefinitions.empty() || m_listDefinitions.back().levels.empty()
                           ? nullptr
                           : &m_listDefinitions.back().levels.back();
    if (g.destination == Destination::LevelText) {
        if (word == "u" && level)
            unicode(param);
    } else if (word == "list") {
        m_listDefinitions.push_back({});
    } else if (word == "listid") {
        if (g.destination == Destination::ListOverrides)
            m_overrideList = param;
        else if (!m_listDefinitions.empty())
            m_listIds.try_emplace(param, m_listDefinitions.size() - 1);
    } else if (word == "listlevel") {
        if (!m_listDefinitions.empty() && m_listDefinitions.back().levels.size() < MaxListLevels)
            m_listDefinitions.back().levels.push_back({});
    } else if ((word == "levelnfc" || word == "levelnfcn") && level) {
        level->numberFormat = param;
    } else if (word == "levelstartat" && level) {
        level->start = std::clamp(param, 0, 32767);
    } else if (word == "levelnorestart" && level) {
        level->noRestart = param != 0;
    } else if (word == "leveltext" && level) {
        g.destination = Destination::LevelText;
        level->text.clear();
    } else if (word == "ls" && g.destination == Destination::ListOverrides) {
        m_listOverrides[param] = m_overrideList;
    }
}

bool Reader::tableWord(const QByteArray &word, bool hasParam, int param)
{
    const int twips = std::clamp(param, -MaxBoundary, MaxBoundary);
    if (word == "cell") {
        endCell();
    } else if (word == "row") {
        endRow();
    } else if (word == "intbl") {
        m_para.inTable = true;
    } else if (word == "itap") {
        m_para.inTable = param > 0;
    } else if (word == "trowd") {
        m_cells.clear();
        m_nextCell = {};
        m_rowLeft = 0;
        m_rowAlignment = Qt::AlignLeft;
    } else if (word == "trgaph") {
        m_cellGap = std::clamp(param, 0, MaxTwips);
    } else if (word == "trleft") {
        m_rowLeft = twips;
    } else if (word == "trql" || word == "trqc" || word == "trqr") {
        m_rowAlignment = word == "trqc" ? Qt::AlignHCenter : word == "trqr" ? Qt::AlignRight : Qt::AlignLeft;
    } else if (word == "cellx") {
        m_nextCell.right = twips;
        if (m_cells.size() < MaxColumns)
            m_cells.push_back(m_nextCell);
        m_nextCell = {};
    } else if (word == "clcbpat") {
        m_nextCell.background = std::max(param, 0);
    } else if (word == "clbrdrt" || word == "clbrdrb" || word == "clbrdrl" || word == "clbrdrr") {
        m_nextCell.borders = true;
    } else if (word == "clmgf" || word == "clmrg") {
        (word == "clmgf" ? m_nextCell.mergeFirst : m_nextCell.merged) = !hasParam || param != 0;
    } else if (word == "clvmgf" || word == "clvmrg") {
        (word == "clvmgf" ? m_nextCell.mergeTop : m_nextCell.mergedBelow) = !hasParam || param != 0;
    } else {
        return false;
    }
    return true;
}

void Reader::characterWord(const QByteArray &word, bool hasParam, int param)
{
    CharState &c = group().chars;
    const bool on = !hasParam || param != 0;
    const int twips = std::clamp(param, -MaxTwips, MaxTwips);
    if (tableWord(word, hasParam, param) || textWord(word, hasParam, param)) {
        return;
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
    } else if (word == "v") {
        c.hidden = on;
    } else if (word == "disabled") {
        c.disabled = on;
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
        m_para.listOverride = std::max(param, 0);
    } else if (word == "ilvl") {
        m_para.listLevel = std::clamp(param, 0, int(MaxListLevels) - 1);
    }
}

// The words that stand for characters and paragraph marks; false for any other word.
bool Reader::textWord(const QByteArray &word, bool hasParam, int param)
{
    if (word == "par" || word == "page" || word == "sect" || word == "nestrow") {
        endParagraph(); // a table inside a table is read as its cells' text
    } else if (word == "line") {
        appendText(QString(QChar::LineSeparator));
    } else if (word == "tab" || word == "nestcell") {
        appendText(QStringLiteral("\t"));
    } else if (word == "u" && hasParam) {
        unicode(param);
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
    } else {
        return false;
    }
    return true;
}

void Reader::controlSymbol(char c)
{
    Group &g = group();
    if (c == '*') {
        if (g.first && m_overflowDepth == 0)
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
        if (g.destination == Destination::Text)
            endParagraph();
        break;
    default:
        break; // optional hyphen and the like
    }
}

void Reader::textByte(char c)
{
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
        else
            fontNameByte(c);
        break;
    case Destination::Picture:
        pictureByte(c);
        break;
    case Destination::FieldInstruction:
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction.append(c);
        break;
    case Destination::NumberBefore:
    case Destination::NumberAfter:
        appendNumberText(byteChar(c));
        break;
    case Destination::LevelText:
        if (c != ';')
            appendNumberText(byteChar(c));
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
    group().first = false;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    // An escaped byte of a level's text or a font's name is a character of it, a semicolon too.
    if (group().destination == Destination::LevelText) {
        appendNumberText(byteChar(char(value)));
        return;
    }
    if (group().destination == Destination::FontTable) {
        fontNameByte(char(value));
        return;
    }
    textByte(char(value));
}

void Reader::unicode(int value)
{
    const int unit = value < 0 ? value + 65536 : value;
    if (unit >= 0 && unit <= 0xFFFF) {
        const QChar c = QChar(char16_t(unit));
        if (group().destination == Destination::FontTable)
            fontNameChar(c);
        else if (!appendNumberText(c))
            appendText(QString(c));
    }
    m_pendingSkip = group().unicodeSkip;
}

// A byte of a list's number text as the character it stands for in the font's code page; the
// level numbers of a level's text (bytes 0 to 8) and ASCII stand for themselves.
QChar Reader::byteChar(char byte)
{
    if (uchar(byte) < 0x80)
        return QChar(uchar(byte));
    const QString decoded = m_decoders.decode(QByteArray(1, byte), codePageOf(group().chars.font));
    return decoded.isEmpty() ? QChar(QChar::ReplacementCharacter) : decoded.front();
}

// Adds the character to the text around a list's numbers that the group reads (\pntxtb and
// \pntxta of the rich-edit form, a level's \leveltext of Word's); false when it reads none.
bool Reader::appendNumberText(QChar c)
{
    Group &g = group();
    if (g.destination == Destination::NumberBefore || g.destination == Destination::NumberAfter) {
        QString &number = g.destination == Destination::NumberBefore ? m_para.numberBefore : m_para.numberAfter;
        if (number.size() < 16 && c.unicode() >= 0x20)
            number += c;
        return true;
    }
    if (g.destination != Destination::LevelText)
        return false;
    if (!m_listDefinitions.empty() && !m_listDefinitions.back().levels.empty()
        && m_listDefinitions.back().levels.back().text.size() < 64)
        m_listDefinitions.back().levels.back().text += c;
    return true;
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
    beginContent();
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
    beginContent();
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
    if (state.hidden)
        format.setProperty(HiddenTextProperty, true);
    if (state.disabled)
        format.setProperty(DisabledTextProperty, true);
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

QTextListFormat Reader::listFormat(const ListLevel &level) const
{
    QTextListFormat format;
    const int length = level.text.isEmpty() ? 0 : std::min<int>(level.text.at(0).unicode(), level.text.size() - 1);
    const QString text = level.text.mid(1, length);
    if (level.numberFormat == 23) {
        // A bullet: the character it shows picks the nearest of the document's bullets.
        const char16_t bullet = text.isEmpty() ? 0x2022 : text.at(0).unicode();
        static const QList<char16_t> circles = {u'o', 0x25E6, 0x25CB, 0xF06F};
        static const QList<char16_t> squares = {0x25AA, 0x25A0, 0xA7, 0xF0A7, 0xF0A8, 0xF06E};
        format.setStyle(circles.contains(bullet)   ? QTextListFormat::ListCircle
                        : squares.contains(bullet) ? QTextListFormat::ListSquare
                                                   : QTextListFormat::ListDisc);
        return format;
    }
    switch (level.numberFormat) {
    case 1: format.setStyle(QTextListFormat::ListUpperRoman); break;
    case 2: format.setStyle(QTextListFormat::ListLowerRoman); break;
    case 3: format.setStyle(QTextListFormat::ListUpperAlpha); break;
    case 4: format.setStyle(QTextListFormat::ListLowerAlpha); break;
    default: format.setStyle(QTextListFormat::ListDecimal); break;
    }
    // The text around the level numbers (characters 0 to 8): "(" and ")" of "(1)".
    const auto isNumber = [](QChar c) { return c.unicode() < MaxListLevels; };
    const auto first = std::find_if(text.begin(), text.end(), isNumber);
    const auto last = std::find_if(text.rbegin(), text.rend(), isNumber);
    const auto printable = [](QString part) {
        part.removeIf([](QChar c) { return c.unicode() < 0x20; });
        return part;
    };
    if (first != text.end()) {
        format.setNumberPrefix(printable(QString(text.begin(), first - text.begin())));
        format.setNumberSuffix(printable(QString(last.base(), text.end() - last.base())));
    }
    if (level.start != 1)
        format.setProperty(ListStartProperty, level.start);
    return format;
}

// The level of the list that a list override stands for; null when it names no list.
const ListLevel *Reader::listLevel(int listOverride, int level) const
{
    const auto over = m_listOverrides.find(listOverride);
    const auto id = over == m_listOverrides.end() ? m_listIds.end() : m_listIds.find(over->second);
    if (id == m_listIds.end() || m_listDefinitions[id->second].levels.empty())
        return nullptr;
    const std::vector<ListLevel> &levels = m_listDefinitions[id->second].levels;
    return &levels[std::min<size_t>(level, levels.size() - 1)];
}

QTextList *Reader::wordList()
{
    // An item restarts the count of the levels below it, but for those that say they go on.
    for (int below = m_para.listLevel + 1; below < int(MaxListLevels); ++below) {
        const ListLevel *level = listLevel(m_para.listOverride, below);
        if (!level || !level->noRestart)
            m_wordLists.erase({m_para.listOverride, below});
    }
    const std::pair key(m_para.listOverride, m_para.listLevel);
    if (const auto it = m_wordLists.find(key); it != m_wordLists.end() && it->second)
        return it->second;
    // A list that names no definition is bulleted.
    const ListLevel *level = listLevel(m_para.listOverride, m_para.listLevel);
    QTextList *list = m_cursor.createList(listFormat(level ? *level : ListLevel{23, 1, false, {}}));
    m_wordLists[key] = list;
    return list;
}

QTextList *Reader::richEditList()
{
    QTextListFormat format;
    switch (m_para.list) {
    case ListKind::Decimal: format.setStyle(QTextListFormat::ListDecimal); break;
    case ListKind::LowerAlpha: format.setStyle(QTextListFormat::ListLowerAlpha); break;
    case ListKind::UpperAlpha: format.setStyle(QTextListFormat::ListUpperAlpha); break;
    case ListKind::LowerRoman: format.setStyle(QTextListFormat::ListLowerRoman); break;
    case ListKind::UpperRoman: format.setStyle(QTextListFormat::ListUpperRoman); break;
    default: format.setStyle(QTextListFormat::ListDisc); break;
    }
    if (m_para.list != ListKind::Bullet) {
        format.setNumberPrefix(m_para.numberBefore);
        format.setNumberSuffix(m_para.numberAfter); // a number without \pntxta stands alone
        if (m_para.numberStart != 1)
            format.setProperty(ListStartProperty, m_para.numberStart);
    }
    // Paragraphs in a row with the same numbering make one list.
    if (m_richEditList && m_richEditListFormat == format)
        return m_richEditList;
    m_richEditListFormat = format;
    return m_richEditList = m_cursor.createList(format);
}

void Reader::finishBlock()
{
    m_cursor.setBlockFormat(blockFormat());
    QTextList *list = nullptr;
    if (m_para.listOverride > 0) {
        list = wordList();
    } else if (m_para.list != ListKind::None) {
        list = richEditList();
    }
    if (m_para.list == ListKind::None)
        m_richEditList = nullptr;
    if (list)
        list->add(m_cursor.block());
}

void Reader::beginContent()
{
    const bool moves = m_pendingParagraph || (m_para.inTable && !m_inCell) || (!m_para.inTable && m_table);
    if (!moves)
        return;
    flushRun();
    if (m_para.inTable && !m_inCell)
        enterCell();
    else if (!m_para.inTable && m_table)
        leaveTable();
    if (m_pendingParagraph) {
        m_cursor.insertBlock(QTextBlockFormat(), charFormat(m_markChars));
        m_pendingParagraph = false;
    }
}

void Reader::markEmptyBlock()
{
    // What is typed into an empty paragraph takes the format of its mark.
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(charFormat(group().chars));
}

void Reader::endParagraph()
{
    beginContent(); // an empty paragraph is one too
    flushRun();
    finishBlock();
    markEmptyBlock();
    m_pendingParagraph = true;
    m_markChars = group().chars;
}

void Reader::enterCell()
{
    if (!m_table) {
        // The paragraph before the table has ended; the table follows it.
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(m_cellGap / 15.0);
        m_table = m_cursor.insertTable(1, 1, format);
        m_row = 0;
        m_cellIndex = 0;
        m_columnEdges.clear();
        m_rowColumns.clear();
        m_cellOf.clear();
        m_cellTop.clear();
        m_tableLeft = m_rowLeft;
    }
    if (m_rowColumns.empty())
        placeRow(); // the row's first cell: its definition so far says where its cells go
    // Rows are added in growing steps and the spare ones removed at the end: Qt finds its cells
    // anew after every change of a table's shape.
    if (m_table->rows() <= m_row)
        m_table->appendRows(std::max(m_table->rows(), m_row + 1 - m_table->rows()));
    const int column = columnOfCell(m_cellIndex);
    if (m_table->columns() <= column)
        appendColumns(column + 1 - m_table->columns());
    // A cell that holds text already (cells merged into one, cells beyond the last column) takes
    // the next cell's text as a paragraph of its own.
    const QTextTableCell cell = m_table->cellAt(m_row, column);
    m_cursor = cell.lastCursorPosition();
    m_inCell = true;
    m_pendingParagraph = cell.firstPosition() != cell.lastPosition();
}

void Reader::placeRow()
{
    // Each defined cell reaches from where the one before it ends to the column its right
    // boundary ends; the table's columns are the boundaries of all its rows.
    // Cells merged into one (\clmgf, \clmrg) are one cell: the boundaries between them are none.
    m_rowColumns = {0};
    bool merging = false;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const int start = m_rowColumns.back();
        merging = m_cells[i].mergeFirst || (merging && m_cells[i].merged);
        if (merging && i + 1 < m_cells.size() && m_cells[i + 1].merged)
            m_rowColumns.push_back(start);
        else
            m_rowColumns.push_back(std::min(columnEnding(m_cells[i].right, start), int(MaxColumns)));
    }
    m_tableLeft = std::min(m_tableLeft, m_rowLeft);
    if (m_table->columns() < m_rowColumns.back())
        appendColumns(m_rowColumns.back() - m_table->columns());
}

void Reader::appendColumns(int count)
{
    // The rows read so far end before the new columns.
    const int first = m_table->columns();
    m_table->appendColumns(count);
    for (int r = 0; r < m_row; ++r) {
        markNoCells(r, first, true);
        while (int(m_cellOf[r].size()) < m_table->columns())
            m_cellOf[r].push_back(newCell(r));
    }
}

// Numbers a new cell that begins in the given row.
int Reader::newCell(int row)
{
    m_cellTop.push_back(row);
    return int(m_cellTop.size()) - 1;
}

void Reader::markNoCells(int row, int from, bool noCell)
{
    for (int c = from; c < m_table->columns(); ++c) {
        QTextTableCell cell = m_table->cellAt(row, c);
        QTextCharFormat format = cell.format();
        if (cell.row() != row || cell.column() != c || format.boolProperty(NoCellProperty) == noCell)
            continue;
        if (noCell)
            format.setProperty(NoCellProperty, true);
        else
            format.clearProperty(NoCellProperty);
        cell.setFormat(format);
    }
}

int Reader::columnOfCell(int index) const
{
    // Cells beyond the row's definition follow its last one, a column each.
    const int defined = int(m_rowColumns.size()) - 1;
    const int column = index < defined ? m_rowColumns[index] : m_rowColumns.back() + index - defined;
    return std::min(column, int(MaxColumns) - 1);
}

int Reader::columnEnding(int right, int start)
{
    // A boundary left of where its cell begins makes no column: the cell takes one column.
    const auto at = std::lower_bound(m_columnEdges.begin(), m_columnEdges.end(), right);
    const int column = int(at - m_columnEdges.begin());
    if (column < start)
        return start + 1;
    if (at != m_columnEdges.end() && *at == right)
        return column + 1;
    const bool cuts = at != m_columnEdges.end() && column < m_table->columns(); // a column in two
    if (m_columnEdges.size() >= MaxColumns || (cuts && m_table->columns() >= int(MaxColumns))) {
        // No further columns: the boundary goes to the nearest one there is.
        const bool before = at == m_columnEdges.end() || (at != m_columnEdges.begin() && right - at[-1] < *at - right);
        return std::max(before ? column : column + 1, start + 1);
    }
    m_columnEdges.insert(at, right);
    if (cuts)
        splitColumn(column);
    return column + 1;
}

void Reader::splitColumn(int column)
{
    // The new column goes after the one it is cut from: in the rows read so far, the cell
    // that covered the cut column covers the new one too.
    m_table->insertColumns(column + 1, 1);
    for (std::vector<int> &cells : m_cellOf)
        cells.insert(cells.begin() + column + 1, cells[column]);
}

void Reader::endCell()
{
    m_para.inTable = true; // a cell mark stands in a table, said so or not
    if (m_inCell || !joinsCellWithText()) {
        beginContent(); // an empty cell is one too
        flushRun();
        finishBlock();
        markEmptyBlock();
    }
    m_inCell = false;
    if (m_cellIndex < int(MaxColumns) - 1)
        ++m_cellIndex; // cells beyond the last column go into it
}

// True when the cell that the next cell mark ends, still empty, is merged into one that holds
// text already, to which it adds nothing.
bool Reader::joinsCellWithText() const
{
    if (!m_table || m_rowColumns.empty() || m_row >= m_table->rows())
        return false;
    const QTextTableCell cell = m_table->cellAt(m_row, columnOfCell(m_cellIndex));
    return cell.isValid() && cell.firstPosition() != cell.lastPosition();
}

void Reader::endRow()
{
    flushRun();
    if (m_inCell)
        endCell();
    if (!m_table || m_cellIndex == 0)
        return; // a row without cells
    // A definition after the row's cells places them when it is the table's first: with no
    // columns to cut, its cells stay where they are.
    if (m_rowColumns.size() == 1 && !m_cells.empty() && m_columnEdges.empty())
        placeRow();
    // The row's definition (before or after its cells) gives the cells' backgrounds and merges.
    const int defined = std::min<int>(int(m_cells.size()), int(m_rowColumns.size()) - 1);
    for (int i = 0; i < defined; ++i) {
        const CellDefinition &cell = m_cells[i];
        if (cell.background > 0 && cell.background < int(m_colors.size()) && m_colors[cell.background].isValid()) {
            QTextTableCell at = m_table->cellAt(m_row, columnOfCell(i));
            QTextCharFormat format = at.format();
            format.setBackground(m_colors[cell.background]);
            at.setFormat(format);
        }
    }
    std::vector<int> cells;
    for (int c = 0; c < m_table->columns(); ++c)
        cells.push_back(newCell(m_row));
    mergeRowCells(cells);
    m_cellOf.push_back(std::move(cells));
    // The columns after the row's last cell have no cell of this row.
    markNoCells(m_row, std::max(m_rowColumns.back(), columnOfCell(m_cellIndex - 1) + 1), true);
    m_rowBorders = std::any_of(m_cells.begin(), m_cells.end(), [](const CellDefinition &c) { return c.borders; });
    ++m_row;
    m_cellIndex = 0;
    m_rowColumns.clear();
}

// Gives the columns of each of the row's cells merged into one (its boundaries, \clmgf and
// \clmrg) one cell number, and a cell merged into the one above (\clvmrg) that one's number.
void Reader::mergeRowCells(std::vector<int> &cells)
{
    const int defined = std::min<int>(int(m_cells.size()), int(m_rowColumns.size()) - 1);
    for (int i = 0; i < defined; ++i) {
        int last = i; // the last cell merged into this one (\clmgf, \clmrg)
        while (m_cells[i].mergeFirst && last + 1 < defined && m_cells[last + 1].merged)
            ++last;
        const int column = columnOfCell(i);
        if (column >= int(cells.size()))
            break;
        const int span = std::clamp(m_rowColumns[last + 1] - column, 1, int(cells.size()) - column);
        std::fill(cells.begin() + column, cells.begin() + column + span, cells[column]);
        if (m_cells[i].mergedBelow && joinsCellAbove(cells, column, span))
            std::fill(cells.begin() + column, cells.begin() + column + span, m_cellOf[m_row - 1][column]);
        i = last;
    }
}

// True when, in the row's cells given by number, one cell begins at the column and spans
// exactly span columns.
bool cellSpans(const std::vector<int> &cells, int column, int span)
{
    if (column < 0 || span < 1 || column + span > int(cells.size()))
        return false;
    const int cell = cells[column];
    if (column > 0 && cells[column - 1] == cell)
        return false;
    const auto end = std::find_if(cells.begin() + column, cells.end(), [cell](int c) { return c != cell; });
    return end - cells.begin() == column + span;
}

// True when the row's cell at the column and the cell of the row above there begin at the
// column and span the same columns, and the one above is a cell of its row.
bool Reader::joinsCellAbove(const std::vector<int> &cells, int column, int span) const
{
    if (m_row == 0 || !cellSpans(cells, column, span) || !cellSpans(m_cellOf[m_row - 1], column, span))
        return false;
    const int above = m_cellOf[m_row - 1][column];
    return !m_table->cellAt(m_cellTop[above], column).format().boolProperty(NoCellProperty);
}

// Merges the table's cells as the rows read gave them, once its columns are final.
void Reader::mergeTableCells()
{
    std::vector<bool> done(m_cellTop.size(), false);
    const int rows = std::min<int>(int(m_cellOf.size()), m_table->rows());
    for (int r = 0; r < rows; ++r) {
        const int columns = std::min<int>(int(m_cellOf[r].size()), m_table->columns());
        for (int c = 0; c < columns; ++c) {
            const int cell = m_cellOf[r][c];
            if (done[cell])
                continue;
            done[cell] = true;
            int width = 1, height = 1;
            while (c + width < columns && m_cellOf[r][c + width] == cell)
                ++width;
            while (r + height < rows && c < int(m_cellOf[r + height].size()) && m_cellOf[r + height][c] == cell)
                ++height;
            if (width > 1 || height > 1)
                m_table->mergeCells(r, c, height, width);
        }
    }
}

void Reader::finishTable()
{
    // The spare rows go; the columns get the widths of the rows' boundaries.
    const int rows = std::max(m_row + (m_inCell || m_cellIndex > 0 ? 1 : 0), 1);
    if (m_table->rows() > rows)
        m_table->removeRows(rows, m_table->rows() - rows);
    mergeTableCells();
    QTextTableFormat format = m_table->format();
    if (!m_columnEdges.empty() && int(m_columnEdges.size()) == m_table->columns()) {
        // No wider than a boundary can lie from 0, so that the boundaries written read back.
        QList<QTextLength> widths;
        int left = std::max(m_tableLeft, m_columnEdges.back() - MaxBoundary);
        for (const int right : m_columnEdges) {
            widths.append(QTextLength(QTextLength::FixedLength, std::max(right - left, 0) / 15.0));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
    } else {
        // Columns that no boundary gives are written with widths of their own, which do not
        // make a narrower row again: every row gets a cell in every column.
        for (int r = 0; r < rows; ++r)
            markNoCells(r, 0, false);
    }
    format.setBorder(m_rowBorders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(m_cellGap / 15.0);
    format.setAlignment(m_rowAlignment);
    m_table->setFormat(format);
}

void Reader::leaveTable()
{
    finishTable();
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_inCell = false;
    m_pendingParagraph = false; // the paragraph after the table is there already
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

void InsertRtf(const QByteArray &bytes, QTextCursor &cursor)
{
    QTextDocument part;
    ReadRtf(bytes, part);
    // The pictures' resources are named by their content, so none takes another's place.
    for (const QString &name : PictureNames(part))
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name),
                                       part.resource(QTextDocument::ImageResource, QUrl(name)));
    cursor.insertFragment(QTextDocumentFragment(&part));
}

} // namespace text
