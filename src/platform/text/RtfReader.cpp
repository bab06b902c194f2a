// The RTF reader: a tokenizer over the bytes and a stack of group states; text runs go into the
// document through one cursor, a run at a time. A paragraph mark only ends its paragraph: the
// next one opens when something is written into it, so that the document's last mark adds no
// empty paragraph. Table cells are entered the same way, when their content comes.
#include "platform/text/Cp1251.h"
#include "platform/text/Rtf.h"
#include "platform/text/RtfCharsets.h"
#include "platform/text/RtfReader.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace text {
namespace {

// A field's instruction beyond this many characters is cut.
constexpr qsizetype MaxFieldInstruction = 4096;

// The next argument of a field instruction, quoted or not, taken off its front; a switch (\l)
// stands alone even when its argument follows without a blank.
QString takeArgument(QStringView &rest)
{
    rest = rest.trimmed();
    if (rest.startsWith('"')) {
        const qsizetype end = rest.indexOf('"', 1);
        const QString argument = rest.mid(1, end < 0 ? -1 : end - 1).toString();
        rest = end < 0 ? QStringView() : rest.mid(end + 1);
        return argument;
    }
    qsizetype end = 0;
    while (end < rest.size() && !rest[end].isSpace() && rest[end] != '"')
        ++end;
    const QString argument = rest.left(end).toString();
    rest = rest.mid(end);
    return argument;
}

// The target of a HYPERLINK field as a link holds it: the page, then "#" and the place in it
// that the \l switch names; "#place" alone for a place of the document itself. Empty for other
// fields and for a hyperlink without a target.
QString hyperlinkTarget(const QString &instruction)
{
    QStringView rest = QStringView(instruction).trimmed();
    if (!rest.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
    rest = rest.mid(9);
    QString page, place, valueOf; // valueOf: the switch whose argument comes next
    while (!rest.trimmed().isEmpty()) {
        const bool quoted = rest.trimmed().startsWith('"');
        const QString argument = takeArgument(rest);
        if (!quoted && argument.startsWith('\\')) {
            // \l names the place, \o a tip and \t a frame; \m, \n and \h take no argument.
            const QString name = argument.mid(1).toLower();
            valueOf = name == u"l" || name == u"o" || name == u"t" ? name : QString();
            continue;
        }
        if (valueOf == u"l")
            place = argument;
        else if (valueOf.isEmpty() && page.isEmpty())
            page = argument;
        valueOf.clear();
    }
    return place.isEmpty() ? page : page + '#' + place;
}

} // namespace

namespace rtf {

bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> skipped = {
        "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "pntext", "listtext", "objdata",
        "objclass", "xe", "tc", "filetbl", "revtbl", "rsidtbl", "listname", "levelnumbers",
        "template", "nonshppict", "falt", "panose", "themedata", "colorschememapping",
        "datastore", "latentstyles", "generator", "mmathPr", "pgdsctbl", "fchars", "lchars",
        "author", "operator", "title", "subject", "keywords", "comment",
        "doccomm", "company", "category", "manager", "hlinkbase", "atnid", "atnauthor", "annotation",
        "userprops", "xmlnstbl", "wgrffmtfilter", "ftnsep", "ftnsepc", "aftnsep"};
    return skipped.contains(word);
}

std::optional<Destination> destinationBegun(Destination current, const QByteArray &word, bool ignorable,
                                            bool shapeRead)
{
    static const QSet<QByteArray> optional = {"pn",        "shppict",           "shpinst",        "fldinst",
                                              "listtable", "listoverridetable", "nesttableprops", "do",
                                              "bkmkstart", "bkmkend"};
    if (current == Destination::AnsiForm)
        return ignorable && word == "ud" ? std::optional(Destination::Text) : std::nullopt;
    if (ignorable && !optional.contains(word))
        return Destination::Skip; // an optional destination this reader does not know
    if (current == Destination::Shape) {
        // Of a shape, its pictures and the text of its text box are read; not its properties.
        if (word == "shptxt" || word == "dptxbxtext")
            return Destination::Text;
        return word == "pict" ? std::optional(Destination::Picture) : std::nullopt;
    }
    static const QHash<QByteArray, Destination> anywhere = {
        {"fonttbl", Destination::FontTable},       {"colortbl", Destination::ColorTable},
        {"pn", Destination::ListNumbering},        {"pntxtb", Destination::NumberBefore},
        {"pntxta", Destination::NumberAfter},      {"listtable", Destination::ListTable},
        {"listoverridetable", Destination::ListOverrides}, {"upr", Destination::AnsiForm}};
    if (const auto it = anywhere.constFind(word); it != anywhere.constEnd())
        return *it;
    if (current == Destination::ListTable || current == Destination::ListOverrides
        || current == Destination::LevelText)
        return std::nullopt;
    if (word == "fldinst")
        return Destination::FieldInstruction;
    if (word == "bkmkstart" || word == "bkmkend")
        return word == "bkmkstart" ? Destination::BookmarkStart : Destination::BookmarkEnd;
    if (word == "pict")
        return Destination::Picture;
    if (current == Destination::Picture)
        return std::nullopt;
    if (word == "shpinst" || word == "do")
        return Destination::Shape;
    if ((word == "shprslt" && shapeRead) || isSkippedDestination(word))
        return Destination::Skip;
    return std::nullopt;
}

bool readsParagraphWords(Destination destination)
{
    return destination == Destination::Text || destination == Destination::FieldInstruction
           || destination == Destination::NumberBefore || destination == Destination::NumberAfter;
}

TextBoxWord textBoxWord(const QByteArray &word)
{
    if (word == "cell" || word == "nestcell")
        return TextBoxWord::Tab;
    if (word == "row" || word == "nestrow")
        return TextBoxWord::Paragraph;
    if (word == "pard")
        return TextBoxWord::Reset;
    const bool passed = word == "intbl" || word == "itap" || word == "cellx" || word.startsWith("tr")
                        || word.startsWith("cl");
    return passed ? TextBoxWord::Passed : TextBoxWord::None;
}

bool isParagraphWord(const QByteArray &word)
{
    return word == "par" || word == "page" || word == "sect" || word == "nestrow";
}

std::optional<QChar> wordCharacter(const QByteArray &word)
{
    static const QHash<QByteArray, QChar> characters = {
        {"line", QChar::LineSeparator}, {"tab", u'\t'},         {"nestcell", u'\t'},
        {"emdash", QChar(0x2014)},      {"endash", QChar(0x2013)}, {"bullet", QChar(0x2022)},
        {"lquote", QChar(0x2018)},      {"rquote", QChar(0x2019)}, {"ldblquote", QChar(0x201C)},
        {"rdblquote", QChar(0x201D)}};
    const auto it = characters.constFind(word);
    return it == characters.constEnd() ? std::nullopt : std::optional(*it);
}

ControlWord readControlWord(const QByteArray &bytes, qsizetype at)
{
    const qsizetype size = bytes.size();
    qsizetype i = at;
    while (i < size && isLetter(bytes[i]))
        ++i;
    ControlWord token;
    token.word = bytes.mid(at, std::min<qsizetype>(i - at, MaxWordLength));
    bool negative = false;
    if (i < size && bytes[i] == '-' && i + 1 < size && bytes[i + 1] >= '0' && bytes[i + 1] <= '9') {
        negative = true;
        ++i;
    }
    long long value = 0;
    while (i < size && bytes[i] >= '0' && bytes[i] <= '9') {
        token.hasParam = true;
        if (value < 1'000'000'000'0LL)
            value = value * 10 + (bytes[i] - '0');
        ++i;
    }
    if (i < size && bytes[i] == ' ')
        ++i;
    token.param = clampInt(negative ? -value : value, -2147483647, 2147483647);
    token.end = i;
    return token;
}

QTextCursor Reader::run()
{
    if (m_insertion.at < 0) {
        m_document.clear();
        m_cursor = QTextCursor(&m_document);
    }
    // One edit block for the whole text: the document is laid out once at its end, not after
    // every run.
    QTextCursor edit(&m_document);
    edit.beginEditBlock();
    m_groups.push_back(Group{});
    const qsizetype size = m_bytes.size();
    qsizetype i = 0;
    bool leadBefore = false; // the text byte before was the lead byte of a double-byte character
    while (i < size && !m_finished) {
        m_position = i;
        const char c = m_bytes[i++];
        if (c == '\r' || c == '\n' || c == 0)
            continue;
        // Raw double-byte text: the byte after a lead byte is its trail byte, be it a backslash
        // or a brace; only an escaped byte (\'hh) is read as an escape.
        const bool trail = leadBefore && !(c == '\\' && i < size && m_bytes[i] == '\'');
        leadBefore = false;
        if (trail) {
            textByte(c);
        } else if (c == '{') {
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
                const ControlWord token = readControlWord(m_bytes, i);
                const QByteArray &word = token.word;
                const bool hasParam = token.hasParam;
                const int param = token.param;
                i = token.end;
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
        } else {
            textByte(c);
            leadBefore = isLeadByte(c);
        }
    }
    // Truncated input: what was read so far is kept.
    flushBytes();
    flushRun();
    if (!m_pendingParagraph && (m_inCell || !m_table))
        finishBlock(); // the last paragraph had no mark of its own
    leaveTables(1);
    if (m_table)
        finishTable();
    endInsertion();
    edit.endEditBlock();
    return m_cursor;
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
    inner.textBox = false;
    inner.tableLevel = m_para.tableLevel;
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
    m_para.tableLevel = closed.tableLevel; // \intbl, as every paragraph property, ends with its group
    if (m_groups.size() == 1)
        m_finished = true; // the document's own group is closed: what follows is no part of it
    if (closed.destination == Destination::Picture && group().destination != Destination::Picture)
        insertPicture();
    if (closed.destination == Destination::FieldInstruction && group().destination != Destination::FieldInstruction)
        group().fieldLink = hyperlink();
    if ((closed.destination == Destination::BookmarkStart || closed.destination == Destination::BookmarkEnd)
        && group().destination != closed.destination)
        bookmark(closed.destination == Destination::BookmarkStart);
    // An entry without its closing semicolon; a group within an entry may hold part of its name.
    if (closed.destination == Destination::FontTable && m_groups.size() <= m_fontTableDepth)
        completeFont();
    if (closed.textBox)
        endTextBox();
}

// True when the byte opens a double-byte character in the code page of the text being read.
bool Reader::isLeadByte(char byte) const
{
    const Group &g = m_groups.back();
    return isLeadByte(byte, g.destination == Destination::FontTable ? m_currentFont : g.chars.font);
}

// True when the byte opens a double-byte character in the font's code page.
bool Reader::isLeadByte(char byte, int font) const
{
    const uchar b = uchar(byte);
    if (b < 0x81)
        return false;
    switch (codePageOf(font)) {
    case 932: return b <= 0x9F || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b <= 0xFE;
    default: return false;
    }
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
    const bool first = std::exchange(g.first, false);
    if (g.destination == Destination::Skip)
        return;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    if (const std::optional<Destination> begun = destinationBegun(g.destination, word, first && g.ignorable, m_shapeRead))
        beginDestination(*begun);
    else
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

void Reader::beginDestination(Destination destination)
{
    Group &g = group();
    flushBytes();
    switch (destination) {
    case Destination::FontTable:
        m_fontTableDepth = m_groups.size();
        break;
    case Destination::ListNumbering:
        m_para.list = ListKind::Bullet;
        m_para.numberStart = 1;
        m_para.numberBefore.clear();
        m_para.numberAfter.clear();
        break;
    case Destination::FieldInstruction:
        m_field = {};
        break;
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        m_bookmark = {};
        break;
    case Destination::Picture:
        m_picture = PictureState{};
        break;
    case Destination::Shape:
        // A floating picture or text box (a shape, or a drawing object of older Word) is read
        // where it stands, the picture as an inline one, the text as paragraphs of their own.
        m_shapeRead = false;
        break;
    case Destination::Text:
        if (g.destination == Destination::Shape) {
            beginTextBox();
            return;
        }
        break;
    default:
        break;
    }
    g.destination = destination;
}

// A word read within its group's destination.
void Reader::destinationWord(const QByteArray &word, bool hasParam, int param)
{
    switch (group().destination) {
    case Destination::ListTable:
    case Destination::ListOverrides:
    case Destination::LevelText:
        listTableWord(word, hasParam, param);
        break;
    case Destination::Picture:
        pictureWord(word, hasParam, param);
        break;
    case Destination::FontTable:
        fontTableWord(word, param);
        break;
    case Destination::ColorTable:
        colorTableWord(word, param);
        break;
    case Destination::ListNumbering:
        listWord(word, param);
        break;
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        if (word == "u")
            unicode(param);
        break;
    default:
        if (readsParagraphWords(group().destination))
            characterWord(word, hasParam, param);
        break;
    }
}

// A text box's text goes where its shape stands, in paragraphs of its own: the paragraph the
// shape stands in ends before it, and the text after the shape begins a new one, with the
// paragraph formatting it had before.
void Reader::beginTextBox()
{
    beginContent();
    flushRun();
    if (m_cursor.block().length() > 1)
        endParagraph();
    if (!group().textBox) // a group that begins a second box goes on with the first
        m_textBoxes.push_back(m_para);
    group().destination = Destination::Text;
    group().textBox = true;
}

void Reader::endTextBox()
{
    flushRun();
    if (!m_pendingParagraph && m_cursor.block().length() > 1)
        endParagraph();
    m_para = m_textBoxes.back();
    m_textBoxes.pop_back();
    m_shapeRead = true; // its stand-in (\shprslt) holds the same text again
}

// In a text box the shape's paragraph stays in or out of a table as it is: a table of the box
// is read as its text, its cells ending with tabs and its rows as paragraphs. False for a word
// that is no table word.
bool Reader::textBoxTableWord(const QByteArray &word)
{
    switch (textBoxWord(word)) {
    case TextBoxWord::Tab:
        appendText(QStringLiteral("\t"));
        return true;
    case TextBoxWord::Paragraph:
        endParagraph();
        return true;
    case TextBoxWord::Reset: {
        const int tableLevel = m_para.tableLevel;
        m_para = ParaState{};
        m_para.tableLevel = tableLevel;
        return true;
    }
    case TextBoxWord::Passed:
        return true;
    case TextBoxWord::None:
        break;
    }
    return false;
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
    if (destination == Destination::Shape)
        m_shapeRead = true;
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
    m_cursor.setCharFormat(insertedFormat(group().chars)); // the picture's own format, not the text's before it
    InsertPicture(m_cursor, Picture{p.kind, p.data, size.isEmpty() ? QSizeF() : size});
}

int Reader::hyperlink()
{
    const QString target = hyperlinkTarget(decoded(m_field));
    if (target.isEmpty() || m_links.size() >= 65536)
        return 0;
    m_links.append(target);
    return int(m_links.size());
}

// A bookmark begins or ends where the reader stands: the text read while it is open carries its
// name. One that ends before any text goes to the text that comes next, where a link to it leads.
void Reader::bookmark(bool start)
{
    const QString name = decoded(m_bookmark).trimmed();
    if (name.isEmpty())
        return;
    flushRun();
    if (start && !m_bookmarks.contains(name) && m_bookmarks.size() < MaxBookmarks) {
        m_bookmarks.append(name);
    } else if (!start && m_bookmarks.removeOne(name)) {
        if (!m_bookmarksWithText.contains(name) && !m_pointBookmarks.contains(name))
            m_pointBookmarks.append(name);
    }
    m_bookmarksWithText.remove(name);
}

// The character format of what is put into the document now: the state's, with the names of the
// bookmarks around it.
QTextCharFormat Reader::insertedFormat(const CharState &state)
{
    QTextCharFormat format = charFormat(state);
    const QStringList names = m_bookmarks + std::exchange(m_pointBookmarks, {});
    if (names.isEmpty())
        return format;
    for (const QString &name : m_bookmarks)
        m_bookmarksWithText.insert(name);
    format.setAnchor(true);
    format.setAnchorNames(names);
    return format;
}

void Reader::destinationByte(DestinationText &text, char byte)
{
    const int codePage = codePageOf(group().chars.font);
    if (!text.bytes.isEmpty() && codePage != text.codePage)
        decoded(text);
    text.codePage = codePage;
    if (text.text.size() + text.bytes.size() < MaxFieldInstruction)
        text.bytes.append(byte);
}

// A character of a destination's text given as \uN: the bytes before it are decoded first.
void Reader::destinationChar(DestinationText &text, QChar c)
{
    decoded(text);
    if (text.text.size() < MaxFieldInstruction)
        text.text += c;
}

const QString &Reader::decoded(DestinationText &text)
{
    text.text += m_decoders.decode(text.bytes, text.codePage);
    text.bytes.clear();
    return text.text;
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

void Reader::characterWord(const QByteArray &word, bool hasParam, int param)
{
    CharState &c = group().chars;
    const bool on = !hasParam || param != 0;
    const int twips = std::clamp(param, -MaxTwips, MaxTwips);
    if ((!m_textBoxes.empty() && textBoxTableWord(word)) || tableWord(word, hasParam, param)
        || textWord(word, hasParam, param)) {
        return;
    } else if (word == "fldrslt") {
        c.link = group().fieldLink;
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
    if (isParagraphWord(word)) {
        endParagraph(); // a table inside a table is read as its cells' text
    } else if (const std::optional<QChar> c = wordCharacter(word)) {
        appendText(QString(*c));
    } else if (word == "u" && hasParam) {
        unicode(param);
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
        destinationByte(m_field, c);
        break;
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        destinationByte(m_bookmark, c);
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
        else if (group().destination == Destination::FieldInstruction)
            destinationChar(m_field, c);
        else if (group().destination == Destination::BookmarkStart || group().destination == Destination::BookmarkEnd)
            destinationChar(m_bookmark, c);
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
        m_cursor.insertText(m_run, insertedFormat(m_runState));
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
    // An item's indent (\li) holds that of its list's level, which the list puts before the
    // item's own.
    const int listIndent = m_para.listOverride > 0 ? m_para.listLevel + 1 : m_para.list != ListKind::None ? 1 : 0;
    const qreal left = m_para.left / 15.0;
    format.setLeftMargin(listIndent > 0 ? std::max(left - listIndent * m_document.indentWidth(), 0.0) : left);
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

// True when the paragraph that ends is the first one read into text there was, which takes it
// in with the text's own format. A list item goes into a paragraph of its own instead: the text
// before it stays in one of its own.
bool Reader::joinsFirstBlock()
{
    if (!m_insertion.joins || m_cursor.block().position() > m_insertion.at)
        return false;
    m_insertion.joins = false;
    if (m_para.listOverride == 0 && m_para.list == ListKind::None)
        return true;
    if (m_insertion.textBefore) {
        QTextCursor split(&m_document);
        split.setPosition(m_insertion.at);
        split.insertBlock();
    }
    return false;
}

void Reader::finishBlock()
{
    if (joinsFirstBlock())
        return;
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

// Text read into text there was ends with its last paragraph's mark, if it has one, or with a
// table: the text after it goes on in a paragraph of its own, with the formats of the paragraph
// it was in.
void Reader::endInsertion()
{
    if (m_insertion.at < 0)
        return;
    if (m_table) {
        m_cursor = m_table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_cursor.setBlockFormat(m_insertion.format);
        return;
    }
    if (!m_pendingParagraph || m_cursor.atBlockEnd())
        return;
    m_cursor.insertBlock(m_insertion.format, m_insertion.charFormat);
}

void Reader::beginContent()
{
    const int level = contentLevel();
    const bool moves = m_pendingParagraph || (level > 0 && !m_inCell) || level != tableDepth();
    if (!moves)
        return;
    flushRun();
    leaveTables(level);
    enterTables(level);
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

} // namespace rtf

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
    rtf::Reader(bytes, document).run();
}

void InsertRtf(const QByteArray &bytes, QTextCursor &cursor)
{
    // Read into the cursor's document itself, not through a document fragment: Qt's fragments
    // hold their text in a QTextDocument, whose lists take in their items in quadratic time.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (IsRtf(bytes)) {
        const QTextCursor end = rtf::Reader(bytes, cursor).run();
        cursor.setPosition(end.position());
    } else {
        cursor.insertText(fromUtf8OrCp1251(bytes));
    }
    cursor.endEditBlock();
}

} // namespace text
