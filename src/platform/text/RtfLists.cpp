// The RTF reader's lists: the rich-edit numbering (\pn), Word's list table and overrides (\ls),
// and the document's lists that their paragraphs join.
#include "platform/text/Rtf.h"
#include "platform/text/RtfReader.h"

#include <QTextBlock>
#include <QTextList>

namespace text::rtf {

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

void Reader::listTableWord(const QByteArray &word, bool hasParam, int param)
{
    Group &g = group();
    if (g.destination == Destination::ListOverrides) {
        listOverrideWord(word, param);
        return;
    }
    ListLevel *level = m_listDefinitions.empty() || m_listDefinitions.back().levels.empty()
                           ? nullptr
                           : &m_listDefinitions.back().levels.back();
    if (g.destination == Destination::LevelText) {
        if (word == "u" && level)
            unicode(param);
    } else if (word == "list") {
        m_listDefinitions.push_back({});
    } else if (word == "listid") {
        if (!m_listDefinitions.empty())
            m_listIds.try_emplace(param, m_listDefinitions.size() - 1);
    } else if (word == "listlevel") {
        if (!m_listDefinitions.empty() && m_listDefinitions.back().levels.size() < MaxListLevels)
            m_listDefinitions.back().levels.push_back({});
    } else if ((word == "levelnfc" || word == "levelnfcn") && level) {
        level->numberFormat = param;
    } else if (word == "levelstartat" && level) {
        level->start = std::clamp(param, 0, 32767);
    } else if (word == "levelnorestart" && level) {
        level->noRestart = !hasParam || param != 0; // Word writes it without a number
    } else if (word == "leveltext" && level) {
        g.destination = Destination::LevelText;
        level->text.clear();
    }
}

// The words of the list override table. A level an override formats anew (\listoverrideformat)
// keeps the list's own format, but takes the override's start.
void Reader::listOverrideWord(const QByteArray &word, int param)
{
    if (word == "listoverride") {
        m_override = ListOverride{};
        m_overrideNumber = -1;
    } else if (word == "listid") {
        m_override.list = param;
    } else if (word == "lfolevel") {
        ++m_override.levels;
    } else if (word == "levelstartat" && m_override.levels > 0 && m_override.levels <= int(MaxListLevels)) {
        m_override.starts[m_override.levels - 1] = std::clamp(param, 0, 32767);
    } else if (word == "ls") {
        m_overrideNumber = param;
    } else {
        return;
    }
    if (m_overrideNumber >= 0) // what follows its number is its own too
        m_listOverrides[m_overrideNumber] = m_override;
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

// The level of the list that a list override stands for, with the start the override gives it;
// none when it names no list.
std::optional<ListLevel> Reader::listLevel(int listOverride, int level) const
{
    const auto over = m_listOverrides.find(listOverride);
    const auto id = over == m_listOverrides.end() ? m_listIds.end() : m_listIds.find(over->second.list);
    if (id == m_listIds.end() || m_listDefinitions[id->second].levels.empty())
        return std::nullopt;
    const std::vector<ListLevel> &levels = m_listDefinitions[id->second].levels;
    ListLevel found = levels[std::min<size_t>(level, levels.size() - 1)];
    if (const auto start = over->second.starts.find(level); start != over->second.starts.end())
        found.start = start->second;
    return found;
}

QTextList *Reader::wordList()
{
    // An item restarts the count of the levels below it, but for those that say they go on.
    for (int below = m_para.listLevel + 1; below < int(MaxListLevels); ++below) {
        const std::optional<ListLevel> level = listLevel(m_para.listOverride, below);
        if (!level || !level->noRestart)
            m_wordLists.erase({m_para.listOverride, below});
    }
    const std::pair key(m_para.listOverride, m_para.listLevel);
    if (const auto it = m_wordLists.find(key); it != m_wordLists.end() && it->second)
        return it->second;
    // A list that names no definition is bulleted.
    const std::optional<ListLevel> level = listLevel(m_para.listOverride, m_para.listLevel);
    QTextListFormat format = listFormat(level ? *level : ListLevel{23, 1, false, {}});
    format.setIndent(m_para.listLevel + 1); // a level deeper, an indent further in
    QTextList *list = m_cursor.createList(format);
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

} // namespace text::rtf
