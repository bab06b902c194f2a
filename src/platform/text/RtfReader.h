#pragma once
// The RTF reader's own declarations, shared by its files (tables and lists have theirs): the
// limits it keeps to, the states of groups, paragraphs, lists and tables, and the Reader class.
// Internal to the reader; no other code includes it.
#include "platform/text/Cp1251.h"
#include "platform/text/RtfCharsets.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QTextDocument;
class QTextList;
class QTextTable;

namespace text::rtf {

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
// At most this many bookmarks are open at a time; a later one is not kept.
constexpr qsizetype MaxBookmarks = 256;
// A list has at most nine levels.
constexpr size_t MaxListLevels = 9;
// A table has at most this many columns; a row's further cells go into its last one.
constexpr int MaxColumns = 1024;
// A table whose rows cut many columns has fewer, so that its grid holds a cell for this many of
// the table's bytes at most (a cell mark alone takes five)...
constexpr int BytesPerCell = 2;
// ...but never fewer than this many, which a table in a cell keeps to (its rows are not read
// ahead).
constexpr int MinColumns = 64;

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
    Shape, // \shpinst, \do: a shape, of which its pictures and the text of its text box are read
    FieldInstruction,
    BookmarkStart, // \bkmkstart, \bkmkend: a bookmark's name
    BookmarkEnd,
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
    int tableLevel = 0; // the depth of the table the paragraph is in: 1 for \intbl, N for \itapN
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

// What a list override (\listoverride) stands for: a list, and the starts of those of its levels
// that it numbers from a start of its own (\lfolevel\listoverridestartat\levelstartatN).
struct ListOverride
{
    int list = 0; // \listid
    int levels = 0; // the \lfolevel groups read so far, one for each level in turn
    std::map<int, int> starts; // by level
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
    bool textBox = false; // the group holds a text box's text (\shptxt, \dptxbxtext)
    int tableLevel = 0; // the paragraph's table level where the group began, given back at its end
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

// The text of a destination that is read as text of its own (a field's instruction, a
// bookmark's name): decoded so far, and its bytes not yet decoded, in their code page.
struct DestinationText
{
    QString text;
    QByteArray bytes;
    int codePage = 0;
};

struct Font
{
    QByteArray name; // bytes in the font's own code page, not yet decoded
    QString family; // the name read so far
    int charset = 1;
    int codePage = 0; // \cpgN, 0 when not given
    bool complete = false;
};

inline int clampInt(long long value, int low, int high)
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
        QString text = decoder.decode(bytes);
        // A lead byte without its trail byte is no character: the Japanese code page's decoder
        // makes it a control character (U+001A), the others the replacement character.
        if (decoder.hasError() && !bytes.contains('\x1a'))
            text.replace(QChar(0x1A), QChar::ReplacementCharacter);
        return text;
    }

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A control word as the bytes give it: its letters, its number and where it ends.
struct ControlWord
{
    QByteArray word;
    bool hasParam = false;
    int param = 0;
    qsizetype end = 0; // the position after the word and the space that ends it
};

// The control word whose letters begin at the position (after its backslash).
ControlWord readControlWord(const QByteArray &bytes, qsizetype at);

// Destinations whose content is never text of the document, with or without \*.
bool isSkippedDestination(const QByteArray &word);

// The destination that the word begins in a group of the current one (which is not Skip), or
// none where the word is read within the current one. ignorable: the word is the group's first,
// after \*; shapeRead: the shape before gave its picture or text, which its stand-in (\shprslt)
// gives again. The reader and its reading ahead both go by it.
std::optional<Destination> destinationBegun(Destination current, const QByteArray &word, bool ignorable,
                                            bool shapeRead);

// True for the destinations whose words are the paragraph's (its text, tables and formats).
bool readsParagraphWords(Destination destination);

// What a word of a text box's paragraphs does to a table: its cells end with tabs, its rows as
// paragraphs, \pard keeps the shape's table level, and its other table words are passed over.
enum class TextBoxWord { None, Tab, Paragraph, Reset, Passed };
TextBoxWord textBoxWord(const QByteArray &word);

// True for the words that end a paragraph (\nestrow does so where it ends no table's row).
bool isParagraphWord(const QByteArray &word);

// The character a word stands for (\tab, \emdash and the like), none for other words.
std::optional<QChar> wordCharacter(const QByteArray &word);

// The value of a hexadecimal digit, -1 for any other character.
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A table's shape as read ahead from its first cell to its end: its rows, and the right
// boundaries of its rows' cells, in the order they first come.
struct TableAhead
{
    int rows = 0;
    std::vector<int> boundaries;
    int widestRow = 0; // the most cell marks in a row
    qsizetype bytes = 0; // the bytes read ahead, and those of the definition before them
};

// A table being read, set aside while a table in one of its cells is read.
// Where a reader puts text into a document's text, and the paragraph it goes into.
struct Insertion
{
    int at = -1; // the position; -1 for a reader that fills a document
    bool joins = false; // the paragraph holds text: the first one read goes into it, keeping its format
    bool textBefore = false; // it holds text before the position
    QTextBlockFormat format; // its formats, which the text after the position keeps
    QTextCharFormat charFormat;
};

struct TableState
{
    QTextTable *table = nullptr;
    int row = 0, cellIndex = 0, columnLimit = MinColumns;
    bool inCell = false, rowOpen = false, rowBorders = false;
    std::vector<int> columnEdges, rowColumns, cellTop;
    std::vector<std::vector<int>> cellOf;
    int tableLeft = 0, rowLeft = 0, cellGap = 0;
    std::vector<CellDefinition> cells;
    CellDefinition nextCell;
    Qt::Alignment rowAlignment = Qt::AlignLeft;
};

class Reader;

// The bytes after the reader's position, token by token as the reader takes them: the groups it
// skips, the destination each word is read in, the fallback characters after \u, and the text,
// paragraph marks, pictures and text boxes that put content where the reader stands. The
// reading ahead of a table and of a row's definition goes by it.
class ReadAhead
{
public:
    enum class Kind {
        Word, // a word of the paragraph's, neither text nor a paragraph mark
        Content, // text, a paragraph mark, a picture or a text box
        End // the document's group ends, or the bytes do
    };
    struct Token
    {
        Kind kind = Kind::End;
        ControlWord word; // for Word
    };

    // Reads from the reader's position up to the end given.
    ReadAhead(const Reader &reader, qsizetype end);

    Token next();
    // Where the next token begins.
    qsizetype position() const { return m_at; }
    // The paragraph's table level, as \intbl, \itap, \pard, cell marks and the groups' ends
    // leave it.
    int tableLevel() const { return m_tableLevel; }
    // The depth of the table the reader stands in, 0 for none, as content and cell and row marks
    // move it (Reader::beginContent, endCell and endRow).
    int tableDepth() const { return m_tableDepth; }

private:
    Group &group() { return m_groups.empty() ? m_base : m_groups.back(); }
    void open();
    std::optional<Kind> close();
    std::optional<Kind> word(const ControlWord &token);
    std::optional<Kind> paragraphWord(const ControlWord &token);
    std::optional<Kind> symbol(char c);
    std::optional<Kind> textByte(char c);
    std::optional<Kind> unicode(int value);
    void pictureByte(char c);
    bool isLeadByte(char byte);
    Kind content();
    void tableWord(const ControlWord &token);
    void moveToTable(int level);

    const Reader &m_reader;
    const QByteArray &m_bytes;
    qsizetype m_at, m_end;
    // The groups begun ahead that the reader would keep; below them, a copy of the reader's group
    // at m_baseIndex.
    std::vector<Group> m_groups;
    Group m_base;
    size_t m_baseIndex;
    int m_overflowDepth;
    int m_pendingSkip;
    bool m_leadBefore = false;
    int m_textBoxes;
    bool m_shapeRead;
    int m_tableLevel;
    int m_tableDepth;
    // For the tables down to the one the reader stands in, by depth: a row is open (\trowd), and
    // the row has begun a cell.
    std::vector<char> m_rowOpen, m_rowBegun;
    // The picture being read: its bytes so far, as the reader counts them.
    qsizetype m_pictureBytes;
    int m_nibble;
    bool m_pictureTooLarge;
};

class Reader
{
    friend class ReadAhead;

public:
    // A reader that replaces the document's content.
    Reader(const QByteArray &bytes, QTextDocument &document)
        : m_bytes(bytes)
        , m_document(document)
        , m_cursor(&document)
        , m_lookahead((MaxTableDepth + 2) * bytes.size())
    {
    }

    // A reader that puts the text at the cursor, into the document's text there.
    Reader(const QByteArray &bytes, const QTextCursor &cursor)
        : Reader(bytes, *cursor.document())
    {
        m_cursor = cursor;
        m_insertion = Insertion{cursor.position(), cursor.block().length() > 1, !cursor.atBlockStart(),
                                cursor.blockFormat(), cursor.blockCharFormat()};
    }

    // Reads the text; returns the cursor where it ends.
    QTextCursor run();

private:
    Group &group() { return m_groups.back(); }

    void openGroup();
    void closeGroup();
    bool isLeadByte(char byte) const;
    bool isLeadByte(char byte, int font) const;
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

    void beginDestination(Destination destination);
    void destinationWord(const QByteArray &word, bool hasParam, int param);
    void fontTableWord(const QByteArray &word, int param);
    void beginTextBox();
    void endTextBox();
    bool textBoxTableWord(const QByteArray &word);
    void pictureWord(const QByteArray &word, bool hasParam, int param);
    void pictureByte(char c);
    void insertPicture();
    int hyperlink();
    void bookmark(bool start);
    QTextCharFormat insertedFormat(const CharState &state);
    void destinationByte(DestinationText &text, char byte);
    void destinationChar(DestinationText &text, QChar c);
    const QString &decoded(DestinationText &text);
    void colorTableWord(const QByteArray &word, int param);
    void listWord(const QByteArray &word, int param);
    void listTableWord(const QByteArray &word, bool hasParam, int param);
    void listOverrideWord(const QByteArray &word, int param);
    QTextListFormat listFormat(const ListLevel &level) const;
    std::optional<ListLevel> listLevel(int listOverride, int level) const;
    QTextList *wordList();
    QTextList *richEditList();
    void overflowWord(const QByteArray &word, bool hasParam, int param);
    void characterWord(const QByteArray &word, bool hasParam, int param);
    bool textWord(const QByteArray &word, bool hasParam, int param);
    bool tableWord(const QByteArray &word, bool hasParam, int param);
    bool rowWord(const QByteArray &word, bool hasParam, int param);
    int contentLevel() const;
    int tableDepth() const;
    int openGroups() const;
    void enterTables(int level);
    void leaveTables(int level);
    void readLateRowDefinition();
    TableAhead tableAhead();
    static void addRowBoundaries(TableAhead &ahead, std::set<int> &seen, const std::vector<CellDefinition> &cells);
    void createTable(const TableAhead &ahead);

    void beginContent();
    void enterCell();
    void endCell(int level);
    bool joinsCellWithText() const;
    void endRow(int level);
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
    TableState takeTable();
    void restoreTable(TableState state);

    int codePageOf(int font) const;
    void flushBytes();
    void flushRun();
    QTextCharFormat charFormat(const CharState &state) const;
    QTextBlockFormat blockFormat() const;
    void markEmptyBlock();
    void endParagraph();
    bool joinsFirstBlock();
    void finishBlock();
    void endInsertion();

    const QByteArray &m_bytes;
    QTextDocument &m_document;
    QTextCursor m_cursor;
    Insertion m_insertion;
    Decoders m_decoders;

    std::vector<Group> m_groups;
    int m_overflowDepth = 0; // groups opened beyond MaxDepth
    bool m_finished = false;
    qsizetype m_position = 0; // where the token being read begins
    int m_pendingSkip = 0; // fallback characters still to skip after \uN

    int m_codePage = 1252; // \ansicpgN
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_currentFont = 0; // the font-table entry being read
    size_t m_fontTableDepth = 0; // the number of groups open where the font table began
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
    std::map<int, ListOverride> m_listOverrides; // by \lsN
    ListOverride m_override; // the \listoverride being read
    int m_overrideNumber = -1; // its \lsN, once read
    std::map<std::pair<int, int>, QPointer<QTextList>> m_wordLists; // by \ls and level

    QTextTable *m_table = nullptr; // the table being read
    int m_row = 0, m_cellIndex = 0; // the row and the cell of it the next content goes to
    int m_columnLimit = MinColumns; // the columns the table may have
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
    std::vector<TableState> m_outerTables; // the tables whose cells hold the one being read
    int m_rowLeft = 0, m_cellGap = 0; // \trleft, \trgaph
    Qt::Alignment m_rowAlignment = Qt::AlignLeft;
    // A row is open from its definition (\trowd) to its end (\row): what comes in it is a
    // cell's, said so (\intbl) or not.
    bool m_rowOpen = false;
    // Where the row definition read last began (\trowd), before the table that it defines; -1
    // once a table has used it, so that its bytes pay for no other table's columns.
    qsizetype m_rowDefinedAt = -1;
    // Bytes that reading ahead (for the rows of a table, for each row's definition after its
    // cells) may still cover: each byte about once for the table and once for each depth of
    // rows around it, so that it costs no more than reading the document that many times.
    qsizetype m_lookahead = 0;

    PictureState m_picture;
    bool m_shapeRead = false; // the shape being read gave a picture or text: its stand-in is not
    std::vector<ParaState> m_textBoxes; // for each text box being read, its shape's paragraph
    DestinationText m_field; // the instruction of the field being read
    DestinationText m_bookmark; // the name of the bookmark being read
    QStringList m_bookmarks; // the bookmarks open, in the order they began
    QStringList m_pointBookmarks; // those that ended before any text, for the text that comes next
    QSet<QString> m_bookmarksWithText; // the open bookmarks that have text
    QStringList m_links;

    QByteArray m_bytesRun; // text bytes not yet decoded
    int m_bytesCodePage = 0;
    QString m_run;
    CharState m_runState;
    bool m_runOpen = false;
};

} // namespace text::rtf
