// The RTF reader's reading ahead: the tokens after its position taken as the reader takes them,
// with the same decisions (destinationBegun and the word tables it shares), so that a table's
// shape read ahead holds what the reader then reads into it.
#include "platform/text/Rtf.h"
#include "platform/text/RtfReader.h"

namespace text::rtf {

ReadAhead::ReadAhead(const Reader &reader, qsizetype end)
    : m_reader(reader)
    , m_bytes(reader.m_bytes)
    // A group's end is read before what it puts where the reader stands (a picture, a text
    // box's last paragraph): the reading ahead begins after it.
    , m_at(reader.m_position + (reader.m_bytes.mid(reader.m_position, 1) == "}" ? 1 : 0))
    , m_end(std::min(end, reader.m_bytes.size()))
    , m_base(reader.m_groups.back())
    , m_baseIndex(reader.m_groups.size() - 1)
    , m_overflowDepth(reader.m_overflowDepth)
    , m_pendingSkip(reader.m_pendingSkip)
    , m_textBoxes(int(reader.m_textBoxes.size()))
    , m_shapeRead(reader.m_shapeRead)
    , m_tableLevel(reader.m_para.tableLevel)
    , m_tableDepth(reader.tableDepth())
    , m_rowOpen(MaxTableDepth + 1, false)
    , m_rowBegun(MaxTableDepth + 1, true)
    , m_pictureBytes(reader.m_picture.data.size())
    , m_nibble(reader.m_picture.nibble)
    , m_pictureTooLarge(reader.m_picture.tooLarge)
{
    for (size_t i = 0; i < reader.m_outerTables.size(); ++i)
        m_rowOpen[i + 1] = reader.m_outerTables[i].rowOpen;
    m_rowOpen[m_tableDepth] = reader.m_rowOpen;
}

ReadAhead::Token ReadAhead::next()
{
    // As Reader::run takes the bytes.
    const qsizetype size = m_bytes.size();
    while (m_at < m_end) {
        const char c = m_bytes[m_at++];
        if (c == '\r' || c == '\n' || c == 0)
            continue;
        const bool trail = std::exchange(m_leadBefore, false) && !(c == '\\' && m_at < size && m_bytes[m_at] == '\'');
        std::optional<Kind> kind;
        if (trail) {
            kind = textByte(c);
        } else if (c == '{') {
            open();
        } else if (c == '}') {
            kind = close();
        } else if (c == '\\') {
            if (m_at >= size)
                break;
            const char next = m_bytes[m_at];
            if (isLetter(next)) {
                const ControlWord token = readControlWord(m_bytes, m_at);
                m_at = token.end;
                if (token.word == "bin" && token.hasParam) {
                    const qsizetype length = std::min<qsizetype>(std::max(token.param, 0), size - m_at);
                    if (group().destination == Destination::Picture) {
                        if (m_pictureBytes + length > MaxPictureBytes)
                            m_pictureTooLarge = true;
                        else
                            m_pictureBytes += length;
                    }
                    m_at += length;
                    continue;
                }
                kind = word(token);
                if (kind == Kind::Word)
                    return {Kind::Word, token};
            } else if (next == '\'') {
                ++m_at;
                if (m_at + 1 >= size)
                    break; // cut off inside the escape: the reader reads no further
                const int high = hexValue(m_bytes[m_at]), low = hexValue(m_bytes[m_at + 1]);
                if (high >= 0 && low >= 0) {
                    m_at += 2;
                    group().first = false;
                    const Destination destination = group().destination;
                    if (m_pendingSkip > 0)
                        --m_pendingSkip;
                    else if (destination != Destination::LevelText && destination != Destination::FontTable)
                        kind = textByte(char(high * 16 + low));
                }
            } else {
                ++m_at;
                kind = symbol(next);
            }
        } else {
            kind = textByte(c);
            m_leadBefore = isLeadByte(c);
        }
        if (kind)
            return {*kind, {}};
    }
    m_at = std::max(m_at, m_end);
    return {};
}

void ReadAhead::open()
{
    // As Reader::openGroup begins a group.
    m_pendingSkip = 0;
    if (m_overflowDepth > 0 || m_baseIndex + 1 + m_groups.size() > size_t(MaxDepth)) {
        ++m_overflowDepth;
        return;
    }
    Group inner = group();
    inner.ignorable = false;
    inner.first = true;
    inner.textBox = false;
    inner.tableLevel = m_tableLevel;
    m_groups.push_back(inner);
}

std::optional<ReadAhead::Kind> ReadAhead::close()
{
    // As Reader::closeGroup ends a group: the table level where it began comes back, and a
    // picture or a text box it held is put where the reader stands.
    m_pendingSkip = 0;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return std::nullopt;
    }
    if (m_groups.empty() && m_baseIndex == 0)
        return std::nullopt; // no group to end
    Group closed;
    if (!m_groups.empty()) {
        closed = std::move(m_groups.back());
        m_groups.pop_back();
    } else {
        closed = std::move(m_base);
        m_base = m_reader.m_groups[--m_baseIndex];
    }
    m_tableLevel = closed.tableLevel;
    if (m_groups.empty() && m_baseIndex == 0)
        return Kind::End; // the document's own group ends
    const Destination destination = group().destination;
    bool inserted = false;
    if (closed.destination == Destination::Picture && destination != Destination::Picture && !m_pictureTooLarge
        && m_pictureBytes > 0 && (destination == Destination::Text || destination == Destination::Shape)) {
        m_shapeRead = m_shapeRead || destination == Destination::Shape;
        inserted = true;
    }
    if (closed.textBox) {
        --m_textBoxes;
        m_shapeRead = true;
    }
    return inserted ? std::optional(content()) : std::nullopt;
}

// As Reader::controlWord takes a word.
std::optional<ReadAhead::Kind> ReadAhead::word(const ControlWord &token)
{
    const QByteArray &word = token.word;
    if (m_overflowDepth > 0) {
        if (m_pendingSkip > 0)
            --m_pendingSkip;
        else if (group().destination == Destination::Text && isParagraphWord(word))
            return content();
        else if (group().destination == Destination::Text && word == "u" && token.hasParam)
            return unicode(token.param);
        else if (group().destination == Destination::Text && wordCharacter(word))
            return content();
        return std::nullopt;
    }
    Group &g = group();
    const bool first = std::exchange(g.first, false);
    if (g.destination == Destination::Skip)
        return std::nullopt;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return std::nullopt;
    }
    if (const std::optional<Destination> begun = destinationBegun(g.destination, word, first && g.ignorable, m_shapeRead)) {
        if (*begun == Destination::Text && g.destination == Destination::Shape) {
            // A text box: its paragraphs are the reader's content.
            m_textBoxes += g.textBox ? 0 : 1;
            g.textBox = true;
            g.destination = Destination::Text;
            return content();
        }
        if (*begun == Destination::Picture) {
            m_pictureBytes = 0;
            m_nibble = -1;
            m_pictureTooLarge = false;
        }
        m_shapeRead = m_shapeRead && *begun != Destination::Shape;
        g.destination = *begun;
        return std::nullopt;
    }
    if (g.destination == Destination::FontTable || g.destination == Destination::LevelText
        || g.destination == Destination::BookmarkStart || g.destination == Destination::BookmarkEnd)
        return word == "u" ? unicode(token.param) : std::nullopt;
    return readsParagraphWords(g.destination) ? paragraphWord(token) : std::nullopt;
}

// As Reader::characterWord takes a word of the paragraph's.
std::optional<ReadAhead::Kind> ReadAhead::paragraphWord(const ControlWord &token)
{
    const QByteArray &word = token.word;
    Group &g = group();
    if (m_textBoxes > 0) {
        switch (textBoxWord(word)) {
        case TextBoxWord::Tab:
            return g.destination == Destination::Text ? std::optional(content()) : std::nullopt;
        case TextBoxWord::Paragraph:
            return content();
        case TextBoxWord::Reset:
        case TextBoxWord::Passed:
            return std::nullopt;
        case TextBoxWord::None:
            break;
        }
    }
    // The table words, as Reader::tableWord takes them.
    const int nested = std::max(m_tableLevel, 2);
    if (word == "cell" || word == "row" || word == "trowd"
        || ((word == "nestcell" || word == "nestrow") && nested <= MaxTableDepth)) {
        tableWord(token);
        return Kind::Word;
    } else if (word == "intbl") {
        m_tableLevel = std::max(m_tableLevel, 1);
    } else if (word == "itap") {
        m_tableLevel = std::clamp(token.param, 0, MaxTableDepth + 1);
    } else if (isParagraphWord(word)) {
        return content();
    } else if (wordCharacter(word)) {
        return g.destination == Destination::Text ? std::optional(content()) : std::nullopt;
    } else if (word == "u" && token.hasParam) {
        return unicode(token.param);
    } else if (word == "uc") {
        g.unicodeSkip = std::clamp(token.param, 0, 16);
    } else if (word == "plain") {
        g.chars = CharState{};
    } else if (word == "f") {
        g.chars.font = token.param;
    } else if (word == "pard") {
        m_tableLevel = 0;
    }
    return Kind::Word;
}

// Content moves the reader into the table of its level (Reader::beginContent), where it begins
// a cell of the row of each table down to it.
ReadAhead::Kind ReadAhead::content()
{
    const bool rowOpen = m_rowOpen[m_tableDepth];
    moveToTable(std::min(std::max(m_tableLevel, rowOpen ? std::max(m_tableDepth, 1) : 0), MaxTableDepth));
    std::fill(m_rowBegun.begin() + 1, m_rowBegun.begin() + m_tableDepth + 1, true);
    return Kind::Content;
}

// As Reader::tableWord takes the cell and row marks, and a row's definition.
void ReadAhead::tableWord(const ControlWord &token)
{
    const QByteArray &word = token.word;
    const int nested = std::max(m_tableLevel, 2);
    if (word == "trowd") {
        m_rowOpen[m_tableDepth] = true;
    } else if (word == "cell" || word == "nestcell") {
        m_tableLevel = word == "cell" ? 1 : nested; // a cell mark stands in a table, said so or not
        moveToTable(std::min(m_tableDepth, m_tableLevel));
        content();
    } else {
        // A row mark ends the row of its table, which has begun a cell, and the tables in it.
        const int level = word == "row" ? 1 : nested;
        moveToTable(std::min(m_tableDepth, level));
        if (m_tableDepth == level && m_rowBegun[level])
            m_rowOpen[level] = m_rowBegun[level] = false;
    }
}

// Enters or leaves tables down or up to the level: a table entered has no row open, but the
// first table takes what the reader had outside tables, and gives it back when it is left.
void ReadAhead::moveToTable(int level)
{
    while (m_tableDepth > level) {
        if (m_tableDepth == 1)
            m_rowOpen[0] = m_rowOpen[1];
        m_rowOpen[m_tableDepth] = m_rowBegun[m_tableDepth] = false;
        --m_tableDepth;
    }
    while (m_tableDepth < level) {
        ++m_tableDepth;
        m_rowOpen[m_tableDepth] = m_tableDepth == 1 && m_rowOpen[0];
        m_rowBegun[m_tableDepth] = false;
    }
}

// As Reader::controlSymbol takes a control symbol.
std::optional<ReadAhead::Kind> ReadAhead::symbol(char c)
{
    Group &g = group();
    if (c == '*') {
        if (g.first && m_overflowDepth == 0)
            g.ignorable = true;
        return std::nullopt;
    }
    g.first = false;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        return textByte(c);
    case '~':
    case '_':
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return std::nullopt;
        }
        [[fallthrough]];
    case '\r':
    case '\n':
        return g.destination == Destination::Text ? std::optional(content()) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// As Reader::textByte takes a byte of text.
std::optional<ReadAhead::Kind> ReadAhead::textByte(char c)
{
    Group &g = group();
    g.first = false;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return std::nullopt;
    }
    if (g.destination == Destination::Picture)
        pictureByte(c);
    return g.destination == Destination::Text ? std::optional(content()) : std::nullopt;
}

// As Reader::unicode takes a character given by its number.
std::optional<ReadAhead::Kind> ReadAhead::unicode(int value)
{
    const int unit = value < 0 ? value + 65536 : value;
    m_pendingSkip = group().unicodeSkip;
    const bool text = unit >= 0 && unit <= 0xFFFF && group().destination == Destination::Text;
    return text ? std::optional(content()) : std::nullopt;
}

// As Reader::pictureByte counts a picture's bytes.
void ReadAhead::pictureByte(char c)
{
    const int value = hexValue(c);
    if (value < 0 || m_pictureTooLarge)
        return;
    if (m_nibble < 0) {
        m_nibble = value;
    } else if (m_pictureBytes >= MaxPictureBytes) {
        m_pictureTooLarge = true;
        m_pictureBytes = 0;
    } else {
        ++m_pictureBytes;
        m_nibble = -1;
    }
}

// As Reader::isLeadByte tells a byte that opens a double-byte character.
bool ReadAhead::isLeadByte(char byte)
{
    const Group &g = group();
    return m_reader.isLeadByte(byte, g.destination == Destination::FontTable ? m_reader.m_currentFont : g.chars.font);
}

} // namespace text::rtf
