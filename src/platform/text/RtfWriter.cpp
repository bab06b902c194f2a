// The RTF writer: a document goes out paragraph by paragraph, each run of text in a group of its
// own with its full character formatting, as a rich edit can read it back. Every paragraph ends
// with its mark, tables go out row by row, and lists both in the rich-edit form (\pn) and in
// Word's (\listtable, \ls), so that either reader keeps their numbers.
#include "platform/text/Cp1251.h"
#include "platform/text/Rtf.h"
#include "platform/text/RtfCharsets.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>

namespace text {
namespace {

// Document pixels (96 dots per inch) to twips.
int twips(qreal pixels)
{
    return int(std::lround(pixels * 15.0));
}

// The width a table gets when its columns say nothing of theirs: 6.5 inches.
constexpr int DefaultTableTwips = 9360;

bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare || style == QTextListFormat::ListStyleUndefined;
}

// Word's number format of a list style (\levelnfc).
int numberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

// The level of Word's lists (\ilvl, 0 to 8) that a list's indent stands for.
int listLevel(const QTextListFormat &format)
{
    return std::clamp(format.indent() - 1, 0, 8);
}

// The text of a list's numbers before and after the number, without control characters.
QString printable(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return text;
}

QString numberPrefix(const QTextListFormat &format)
{
    return printable(format.numberPrefix());
}

QString numberSuffix(const QTextListFormat &format)
{
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? printable(format.numberSuffix()) : QStringLiteral(".");
}

// A number as the list style shows it: letters (a to z, then aa, ab...), Roman numerals up to
// 4 999, or digits, which stand for what the letters and numerals cannot show.
QString numberText(QTextListFormat::Style style, int number)
{
    const bool upper = style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListUpperRoman;
    QString text;
    if ((style == QTextListFormat::ListLowerAlpha || style == QTextListFormat::ListUpperAlpha) && number > 0) {
        for (int rest = number; rest > 0; rest = (rest - 1) / 26)
            text.prepend(QChar(u'a' + (rest - 1) % 26));
    } else if ((style == QTextListFormat::ListLowerRoman || style == QTextListFormat::ListUpperRoman) && number > 0
               && number < 5000) {
        static const std::pair<int, const char *> numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        int rest = number;
        for (const auto &[value, numeral] : numerals) {
            for (; rest >= value; rest -= value)
                text += QLatin1String(numeral);
        }
    } else {
        text = QString::number(number);
    }
    return upper ? text.toUpper() : text;
}

// A font name's bytes as the font table holds them: what is no plain ASCII as \'hh, and so are
// the characters that would end the name or start a control word or a group.
QByteArray fontNameBytes(const QByteArray &bytes)
{
    QByteArray out;
    for (const char byte : bytes) {
        if (byte == '\\' || byte == '{' || byte == '}' || byte == ';' || uchar(byte) >= 0x80 || uchar(byte) < 0x20)
            out += "\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
        else
            out += byte;
    }
    return out;
}

// The charsets a font name may be written in after code page 1251's: Western and the other
// alphabets, then East Asian, Japanese first for a name with kana, else simplified Chinese first.
QList<int> nameCharsets(const QString &name)
{
    const bool kana = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x3040 && c.unicode() <= 0x30FF; });
    QList<int> charsets = {0, 238, 161, 162, 177, 178, 186, 222, 163};
    charsets += kana ? QList<int>{128, 134, 136, 129} : QList<int>{134, 136, 128, 129};
    return charsets;
}

// A font's charset and name as the font table gives them: in code page 1251 when the name fits
// it, as a rich edit writes it; else in the first charset whose code page holds the whole name;
// else as \uN escapes, each with "?" for readers of bytes.
QByteArray fontEntry(const QString &name)
{
    if (fitsCp1251(name))
        return "\\fcharset204 " + fontNameBytes(toCp1251(name));
    for (const int charset : nameCharsets(name)) {
        QStringEncoder encoder(codecName(charsetCodePage(charset)).constData());
        const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(name)) : QByteArray();
        if (encoder.isValid() && !encoder.hasError())
            return "\\fcharset" + QByteArray::number(charset) + ' ' + fontNameBytes(bytes);
    }
    QByteArray escaped;
    for (const QChar c : name)
        escaped += c.unicode() < 0x80 ? fontNameBytes(QByteArray(1, char(c.unicode())))
                                      : "\\u" + QByteArray::number(short(c.unicode())) + '?';
    return "\\fcharset0 " + escaped;
}

// The picture's own words, which only ever are control words.
QByteArray pictureKind(const QVariant &kind)
{
    QByteArray words = kind.toByteArray();
    words.removeIf([](char c) { return !(std::isalnum(uchar(c)) || c == '\\' || c == '-'); });
    return words;
}

// The part of a document that is written: its characters from one position to another, or a
// rectangle of a table's cells.
struct Part
{
    int from = 0;
    int to = INT_MAX;
    QTextTable *table = nullptr; // the table of the rectangle, if the part is one
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
};

class Writer
{
public:
    explicit Writer(const QTextDocument &document, const Part &part = {})
        : m_document(document)
        , m_part(part)
    {
        m_fonts.append(family(document.defaultFont().families().value(0, document.defaultFont().family())));
    }

    QByteArray run();

private:
    static QString family(const QString &name) { return name.isEmpty() ? QStringLiteral("Arial") : name; }
    int fontIndex(const QTextCharFormat &format);
    int colorIndex(const QColor &color);
    struct WrittenList
    {
        int index = 0; // its number in the list table (\lsN)
        int items = 0; // its items written so far
    };
    WrittenList &writtenList(QTextList *list);
    void writeFrame(QTextFrame::iterator it, int level, QList<QTextBlock> &blocks);
    static bool isTableLead(QTextFrame::iterator it, int start);
    bool holdsPart(QTextTable *table) const;
    bool isWritten(const QTextBlock &block) const;
    const char *markOf(const QTextBlock &block, const char *mark) const;
    void writeTable(QTextTable *table, int level);
    QByteArray rowDefinition(QTextTable *table, int row, const QList<int> &widths, const Part &cells);
    void writeCell(const QTextTableCell &cell, int level);
    // A cell where its row has none, still empty: the row ends before it.
    static bool isNoCell(const QTextTableCell &cell);
    void writeBlock(const QTextBlock &block, int level, const char *mark);
    void writeParagraph(const QTextBlock &block, int level);
    void writeList(const QTextBlock &block);
    QByteArray characterWords(const QTextCharFormat &format);
    void writeRun(const QTextCharFormat &format, const QByteArray &content);
    void writeBookmarks(const QStringList &names);
    QByteArray hyperlinkInstruction(const QString &target) const;
    QByteArray pictureGroup(const QTextImageFormat &format) const;
    void writeText(const QString &text, QByteArray &out) const;
    QByteArray listTables() const;
    QByteArray listLevelGroup(const QTextListFormat &format, int level) const;

    const QTextDocument &m_document;
    const Part m_part;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QList<QTextList *> m_lists; // in the order of the list table
    QHash<QTextList *, WrittenList> m_written;
    QByteArray m_body;
    QStringList m_bookmarks; // the bookmarks open where the body ends, in the order they began
};

QByteArray Writer::run()
{
    QList<QTextBlock> blocks;
    if (m_part.table)
        writeTable(m_part.table, 1);
    else
        writeFrame(m_document.rootFrame()->begin(), 0, blocks);
    writeBookmarks({});

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil" + fontEntry(m_fonts[i]) + ";}";
    out += "}\r\n";
    if (!m_colors.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                   + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    out += listTables();
    out += "\\viewkind4\\uc1";
    out += m_body;
    out += "}\r\n";
    return out;
}

int Writer::fontIndex(const QTextCharFormat &format)
{
    const QString name = format.fontFamilies().toStringList().value(0);
    if (name.isEmpty())
        return 0;
    const int known = m_fonts.indexOf(name);
    if (known >= 0)
        return known;
    m_fonts.append(name);
    return int(m_fonts.size()) - 1;
}

int Writer::colorIndex(const QColor &color)
{
    const QColor opaque = color.toRgb();
    for (int i = 0; i < m_colors.size(); ++i)
        if (m_colors[i].rgb() == opaque.rgb())
            return i + 1;
    m_colors.append(opaque);
    return int(m_colors.size());
}

Writer::WrittenList &Writer::writtenList(QTextList *list)
{
    const auto known = m_written.find(list);
    if (known != m_written.end())
        return *known;
    m_lists.append(list);
    return *m_written.insert(list, WrittenList{int(m_lists.size()), 0});
}

void Writer::writeFrame(QTextFrame::iterator it, int level, QList<QTextBlock> &blocks)
{
    // Outside tables every paragraph goes out at once; in a cell (of a table of the given depth)
    // they are gathered, so that the last one can end with the cell's mark. A table in a cell
    // goes out after the paragraphs before it; beyond the depth tables are read to, as its
    // cells' text.
    // Of a part of the document, what lies outside it is passed over, and a part in one cell of
    // a table goes out as that cell's text.
    const int start = it.atEnd() ? 0 : it.currentBlock().position();
    for (; !it.atEnd(); ++it) {
        QTextFrame *frame = it.currentFrame();
        auto *table = qobject_cast<QTextTable *>(frame);
        if (frame && (frame->firstPosition() > m_part.to || frame->lastPosition() < m_part.from)) {
            continue;
        } else if (table && holdsPart(table)) {
            writeFrame(table->cellAt(m_part.from).begin(), level, blocks);
        } else if (table && level < MaxTableDepth) {
            for (const QTextBlock &block : std::as_const(blocks))
                writeBlock(block, level, "\\par");
            blocks.clear();
            writeTable(table, level + 1);
        } else if (frame) {
            writeFrame(frame->begin(), level, blocks);
        } else if (!isTableLead(it, start) && isWritten(it.currentBlock())) {
            if (level > 0)
                blocks.append(it.currentBlock());
            else
                writeBlock(it.currentBlock(), 0, markOf(it.currentBlock(), "\\par"));
        }
    }
}

// True when the part of the document lies in one of the table's cells.
bool Writer::holdsPart(QTextTable *table) const
{
    const QTextTableCell cell = table->cellAt(m_part.from);
    return cell.isValid() && m_part.from >= cell.firstPosition() && m_part.to <= cell.lastPosition();
}

// True when the part of the document holds some of the paragraph: a character or its mark.
bool Writer::isWritten(const QTextBlock &block) const
{
    return block.position() < m_part.to && block.position() + block.length() - 1 >= m_part.from;
}

// The paragraph's mark; none where the part ends before it, so that the paragraph's text goes
// into the paragraph it is put in.
const char *Writer::markOf(const QTextBlock &block, const char *mark) const
{
    return block.position() + block.length() - 1 < m_part.to ? mark : "";
}

bool Writer::isTableLead(QTextFrame::iterator it, int start)
{
    // A document or a cell that begins with a table has an empty paragraph before it that nobody
    // wrote: reading the table back makes it again.
    const QTextBlock block = it.currentBlock();
    ++it;
    return block.isValid() && block.position() == start && block.length() == 1 && !it.atEnd()
           && qobject_cast<QTextTable *>(it.currentFrame());
}

void Writer::writeTable(QTextTable *table, int level)
{
    const QTextTableFormat format = table->format();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> widths;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextLength length = constraints.value(c);
        widths.append(length.type() == QTextLength::FixedLength        ? twips(length.rawValue())
                      : length.type() == QTextLength::PercentageLength ? int(DefaultTableTwips * length.rawValue() / 100)
                                                                        : DefaultTableTwips / table->columns());
    }
    // A row of a table in a cell is defined after its cells, in a group of its own (Word's form).
    const QByteArray paragraph =
        level > 1 ? "\\pard\\intbl\\itap" + QByteArray::number(level) : QByteArray("\\pard\\intbl");
    const char *cellMark = level > 1 ? "\\nestcell\r\n" : "\\cell\r\n";
    const Part cells = table == m_part.table ? m_part : Part{0, 0, table, 0, table->rows(), 0, table->columns()};
    for (int r = cells.firstRow; r < cells.firstRow + cells.rows; ++r) {
        const QByteArray definition = rowDefinition(table, r, widths, cells);
        if (level == 1)
            m_body += definition + "\r\n";
        // A row has a cell for each cell that begins in it or reaches down into it.
        for (int c = cells.firstColumn; c < cells.firstColumn + cells.columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() + cell.columnSpan() - 1 != c || isNoCell(cell))
                continue;
            if (cell.row() == r)
                writeCell(cell, level);
            else
                m_body += paragraph + cellMark; // a cell merged into the one above
        }
        if (level == 1)
            m_body += "\\row\r\n";
        else
            m_body += "{\\*\\nesttableprops" + definition + "\\nestrow}\r\n";
    }
}

// The row's definition, of the given columns: its left edge and the right edge of each of its
// cells, bounded by the last column it spans.
QByteArray Writer::rowDefinition(QTextTable *table, int row, const QList<int> &widths, const Part &cells)
{
    const QTextTableFormat format = table->format();
    const int gap = twips(format.cellPadding());
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // The columns begin where the table read says, else the first cell's text lines up with the
    // text outside the table.
    const int tableLeft =
        format.hasProperty(TableLeftProperty) ? format.intProperty(TableLeftProperty) : -gap;
    const QTextTableCell first = table->cellAt(row, cells.firstColumn);
    const QTextCharFormat firstFormat = first.format();
    const int rowLeft = first.row() == row && firstFormat.hasProperty(RowLeftProperty)
                            ? firstFormat.intProperty(RowLeftProperty)
                            : tableLeft;
    QByteArray out = "\\trowd\\trgaph" + QByteArray::number(gap);
    out += "\\trleft" + QByteArray::number(rowLeft);
    if (align & Qt::AlignHCenter)
        out += "\\trqc";
    else if (align & Qt::AlignRight)
        out += "\\trqr";
    int right = tableLeft;
    for (int c = cells.firstColumn; c < cells.firstColumn + cells.columns; ++c) {
        right += widths[c];
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.column() + cell.columnSpan() - 1 != c || isNoCell(cell))
            continue;
        if (cell.rowSpan() > 1)
            out += row == cell.row() ? "\\clvmgf" : "\\clvmrg";
        const QTextCharFormat cellFormat = cell.format();
        if (cellFormat.hasProperty(QTextFormat::BackgroundBrush) && cellFormat.background().style() != Qt::NoBrush)
            out += "\\clcbpat" + QByteArray::number(colorIndex(cellFormat.background().color()));
        if (format.border() > 0)
            out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
        out += "\\cellx" + QByteArray::number(right);
    }
    return out;
}

bool Writer::isNoCell(const QTextTableCell &cell)
{
    return cell.format().boolProperty(NoCellProperty) && cell.firstPosition() == cell.lastPosition();
}

void Writer::writeCell(const QTextTableCell &cell, int level)
{
    QList<QTextBlock> blocks;
    writeFrame(cell.begin(), level, blocks);
    const char *mark = level > 1 ? "\\nestcell" : "\\cell";
    for (qsizetype i = 0; i < blocks.size(); ++i)
        writeBlock(blocks[i], level, i + 1 < blocks.size() ? "\\par" : mark);
}

void Writer::writeBlock(const QTextBlock &block, int level, const char *mark)
{
    writeParagraph(block, level);
    if (block.length() > 1) {
        m_body += mark;
    } else {
        // An empty paragraph keeps the format that text typed into it takes.
        m_body += '{' + characterWords(block.charFormat()) + mark + '}';
    }
    m_body += "\r\n";
}

void Writer::writeParagraph(const QTextBlock &block, int level)
{
    const QTextBlockFormat f = block.blockFormat();
    m_body += "\\pard";
    if (level > 0)
        m_body += "\\intbl";
    if (level > 1)
        m_body += "\\itap" + QByteArray::number(level);
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (align & Qt::AlignRight)
        m_body += "\\qr";
    else if (align & Qt::AlignJustify)
        m_body += "\\qj";
    const auto number = [this](const char *word, int value) {
        if (value != 0)
            m_body += word + QByteArray::number(value);
    };
    // An item's text stands as far in as its list's level, on top of its own indent.
    const QTextList *list = block.textList();
    number("\\li", twips(f.leftMargin() + (list ? list->format().indent() * m_document.indentWidth() : 0)));
    number("\\ri", twips(f.rightMargin()));
    number("\\fi", twips(f.textIndent()));
    number("\\sb", twips(f.topMargin()));
    number("\\sa", twips(f.bottomMargin()));
    switch (f.lineHeightType()) {
    case QTextBlockFormat::MinimumHeight:
        number("\\sl", twips(f.lineHeight()));
        m_body += "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        number("\\sl", -twips(f.lineHeight()));
        m_body += "\\slmult0";
        break;
    case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() != 100) {
            number("\\sl", int(std::lround(f.lineHeight() * 240.0 / 100.0)));
            m_body += "\\slmult1";
        }
        break;
    default:
        break;
    }
    if (block.textList())
        writeList(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Of the fragment, the characters within the part of the document written.
        const int from = std::max(fragment.position(), m_part.from);
        const int length = std::min(fragment.position() + fragment.length(), m_part.to) - from;
        if (!fragment.isValid() || length <= 0)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            const QByteArray picture = pictureGroup(format.toImageFormat());
            if (!picture.isEmpty())
                writeRun(format, picture.repeated(length));
        } else {
            QByteArray text;
            writeText(fragment.text().mid(from - fragment.position(), length), text);
            writeRun(format, text);
        }
    }
}

void Writer::writeList(const QTextBlock &block)
{
    QTextList *list = block.textList();
    const QTextListFormat format = list->format();
    QByteArray kind;
    switch (format.style()) {
    case QTextListFormat::ListDecimal: kind = "\\pnlvlbody\\pndec"; break;
    case QTextListFormat::ListLowerAlpha: kind = "\\pnlvlbody\\pnlcltr"; break;
    case QTextListFormat::ListUpperAlpha: kind = "\\pnlvlbody\\pnucltr"; break;
    case QTextListFormat::ListLowerRoman: kind = "\\pnlvlbody\\pnlcrm"; break;
    case QTextListFormat::ListUpperRoman: kind = "\\pnlvlbody\\pnucrm"; break;
    default: kind = "\\pnlvlblt"; break;
    }
    const bool bullet = isBullet(format.style());
    // The items are numbered as they are written, from the list's start: the number of each one
    // is not looked up in its whole list.
    WrittenList &written = writtenList(list);
    const int start = format.hasProperty(ListStartProperty) ? format.intProperty(ListStartProperty) : 1;
    const int number = start + written.items++;
    m_body += "{\\pntext\\f0 ";
    if (bullet)
        m_body += "\\bullet";
    else
        writeText(numberPrefix(format) + numberText(format.style(), number) + numberSuffix(format), m_body);
    m_body += "\\tab}{\\*\\pn" + kind + "\\pnf0\\pnindent0";
    if (start != 1)
        m_body += "\\pnstart" + QByteArray::number(start);
    if (bullet) {
        m_body += "{\\pntxtb\\bullet}";
    } else {
        if (!numberPrefix(format).isEmpty()) {
            m_body += "{\\pntxtb ";
            writeText(numberPrefix(format), m_body);
            m_body += '}';
        }
        m_body += "{\\pntxta ";
        writeText(numberSuffix(format), m_body);
        m_body += '}';
    }
    m_body += "}\\ls" + QByteArray::number(written.index);
    if (const int level = listLevel(format); level > 0)
        m_body += "\\ilvl" + QByteArray::number(level);
}

QByteArray Writer::listTables() const
{
    if (m_lists.isEmpty())
        return {};
    QByteArray out = "{\\*\\listtable";
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat format = m_lists[i]->format();
        const QByteArray id = QByteArray::number(i + 1);
        // A list whose items stand at a deeper level has the levels above as well, numbered alike.
        const int deepest = listLevel(format);
        out += "{\\list\\listtemplateid" + id + (deepest == 0 ? "\\listsimple1" : "");
        for (int level = 0; level <= deepest; ++level)
            out += listLevelGroup(format, level);
        out += "{\\listname ;}\\listid" + id + '}';
    }
    out += "}\r\n{\\*\\listoverridetable";
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        out += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + '}';
    }
    out += "}\r\n";
    return out;
}

// A level of Word's list table numbered as the list is.
QByteArray Writer::listLevelGroup(const QTextListFormat &format, int level) const
{
    const QByteArray nfc = QByteArray::number(numberFormat(format.style()));
    const int start = format.hasProperty(ListStartProperty) ? format.intProperty(ListStartProperty) : 1;
    // The level text: its length, then the text with the level's number as the character of the
    // level (0 to 8).
    QString text;
    QByteArray numbers;
    if (isBullet(format.style())) {
        text = format.style() == QTextListFormat::ListCircle   ? QStringLiteral("o")
               : format.style() == QTextListFormat::ListSquare ? QString(QChar(0x25AA))
                                                               : QString(QChar(0x2022));
    } else {
        text = numberPrefix(format) + QChar(level) + numberSuffix(format);
        numbers = "\\'" + QByteArray::number(numberPrefix(format).size() + 1, 16).rightJustified(2, '0');
    }
    QByteArray out = "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc + "\\leveljc0\\levelfollow0\\levelstartat"
                     + QByteArray::number(start) + "{\\leveltext\\'"
                     + QByteArray::number(std::min<qsizetype>(text.size(), 255), 16).rightJustified(2, '0');
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == ';')
            out += "\\'" + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
        else
            writeText(QString(c), out);
    }
    return out + ";}{\\levelnumbers" + numbers + ";}}";
}

// Text or pictures, already in their RTF form, in a group with their character format.
void Writer::writeRun(const QTextCharFormat &format, const QByteArray &content)
{
    writeBookmarks(format.anchorNames());
    const QString link = format.isAnchor() ? format.anchorHref() : QString();
    if (!link.isEmpty()) {
        // A hyperlink is a field: its target in the instruction, its text as the result.
        m_body += "{\\field{\\*\\fldinst{" + hyperlinkInstruction(link) + "}}{\\fldrslt";
    }
    m_body += '{' + characterWords(format) + ' ' + content + '}';
    if (!link.isEmpty())
        m_body += "}}";
}

// Ends the bookmarks open that the names leave out and begins those they add: the text that
// follows carries the names.
void Writer::writeBookmarks(const QStringList &names)
{
    const auto group = [this](const char *word, const QString &name) {
        m_body += QByteArray("{\\*\\") + word + ' ';
        writeText(name, m_body);
        m_body += '}';
    };
    for (const QString &name : std::as_const(m_bookmarks))
        if (!names.contains(name))
            group("bkmkend", name);
    for (const QString &name : names)
        if (!m_bookmarks.contains(name))
            group("bkmkstart", name);
    m_bookmarks = names;
}

// The HYPERLINK field instruction of a link's target, as Word writes it: the page in quotes, the
// place in it (after "#") as the \l switch, and only the switch for a place of the document
// itself. Quotes in the target are written as %22, so that no argument ends early.
QByteArray Writer::hyperlinkInstruction(const QString &target) const
{
    const qsizetype mark = target.indexOf('#');
    const QString place = mark < 0 ? QString() : target.mid(mark + 1);
    const QString page = place.isEmpty() ? target : target.left(mark); // "page#" keeps its mark
    const auto argument = [this](QString text) {
        QByteArray out = " \"";
        writeText(text.replace('"', QLatin1String("%22")), out);
        return out + '"';
    };
    QByteArray instruction = "HYPERLINK";
    if (!page.isEmpty())
        instruction += argument(page);
    if (!place.isEmpty())
        instruction += " \\\\l" + argument(place);
    return instruction;
}

QByteArray Writer::characterWords(const QTextCharFormat &format)
{
    QByteArray words = "\\f" + QByteArray::number(fontIndex(format));
    qreal points = format.fontPointSize();
    if (points <= 0)
        points = m_document.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    words += "\\fs" + QByteArray::number(std::lround(points * 2));
    if (format.fontWeight() > QFont::Medium)
        words += "\\b";
    if (format.fontItalic())
        words += "\\i";
    if (format.fontUnderline())
        words += "\\ul";
    if (format.fontStrikeOut())
        words += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        words += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        words += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words += "\\sub";
    if (format.boolProperty(ProtectedTextProperty))
        words += "\\protect";
    if (format.boolProperty(HiddenTextProperty))
        words += "\\v";
    if (format.boolProperty(DisabledTextProperty))
        words += "\\disabled";
    return words;
}

// The picture as a \pict group; empty for one that has no bytes and that the document cannot show.
QByteArray Writer::pictureGroup(const QTextImageFormat &format) const
{
    QByteArray kind, data;
    if (format.hasProperty(PictureDataProperty)) {
        // A picture read from rich text or a file goes back byte for byte.
        kind = pictureKind(format.property(PictureKindProperty));
        data = format.property(PictureDataProperty).toByteArray();
    } else {
        // A picture that is only the document's resource goes as PNG.
        const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image = resource.value<QImage>();
        if (image.isNull() && resource.canConvert<QPixmap>())
            image = resource.value<QPixmap>().toImage();
        if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
            image.loadFromData(resource.toByteArray());
        if (image.isNull())
            return {};
        const Picture png = PictureFromImage(image);
        kind = png.kind;
        data = png.data;
    }
    QByteArray group = "{\\pict" + kind;
    if (format.width() > 0 && format.height() > 0)
        group += "\\picwgoal" + QByteArray::number(twips(format.width())) + "\\pichgoal" + QByteArray::number(twips(format.height()));
    group += "\r\n";
    const QByteArray hex = data.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128)
        group += hex.mid(at, 128) + "\r\n";
    return group + '}';
}

void Writer::writeText(const QString &text, QByteArray &out) const
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            continue; // embedded objects and control characters have no text form here
        } else if (u < 0x7F) {
            out += char(u);
        } else {
            // \uN (a signed 16-bit number) and one fallback character in code page 1251; so
            // too the delete character, whose byte the decoders of some code pages (Japanese)
            // take for another.
            out += "\\u" + QByteArray::number(int(short(u)));
            const QString one(c);
            if (!c.isSurrogate() && fitsCp1251(one))
                out += "\\'" + QByteArray::number(uchar(toCp1251(one).at(0)), 16).rightJustified(2, '0');
            else
                out += '?';
        }
    }
}

} // namespace

QByteArray WriteRtf(const QTextDocument &document)
{
    return Writer(document).run();
}

QByteArray WriteSelectionRtf(const QTextCursor &selection)
{
    // Written from the selection's document itself, not through a document fragment: Qt's
    // fragments hold their text in a QTextDocument, whose lists take in their items in quadratic
    // time.
    Part part{selection.selectionStart(), selection.selectionEnd()};
    if (selection.hasComplexSelection()) {
        part = Part{0, INT_MAX, selection.currentTable()};
        selection.selectedTableCells(&part.firstRow, &part.rows, &part.firstColumn, &part.columns);
    }
    return Writer(*selection.document(), part).run();
}

} // namespace text
