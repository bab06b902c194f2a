#include "platform/text/Cp1251.h"

#include <QHash>
#include <QStringDecoder>

namespace text {
namespace {

// Unicode code points of the bytes 0x80..0xFF; 0x98 has no character and decodes to U+FFFD.
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

const QHash<char16_t, char> &encodeTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            if (kHighHalf[i] != 0xFFFD)
                t.insert(kHighHalf[i], char(0x80 + i));
        return t;
    }();
    return table;
}

// Characters that code page 1251 lacks and that Unicode does not decompose into one it has, with
// the form they take there: letters without a decomposition, typographic marks, spaces.
const QHash<char32_t, const char *> &fallbackTable()
{
    static const QHash<char32_t, const char *> table = {
        {U'ł', "l"}, {U'Ł', "L"}, {U'ø', "o"}, {U'Ø', "O"}, {U'đ', "d"}, {U'Đ', "D"},
        {U'ð', "d"}, {U'Ð', "D"}, {U'ß', "ss"}, {U'ẞ', "SS"}, {U'æ', "ae"}, {U'Æ', "AE"},
        {U'œ', "oe"}, {U'Œ', "OE"}, {U'þ', "th"}, {U'Þ', "Th"}, {U'ħ', "h"}, {U'Ħ', "H"},
        {U'ı', "i"}, {U'ŧ', "t"}, {U'Ŧ', "T"}, {U'ƒ', "f"}, {U'ŋ', "n"}, {U'Ŋ', "N"},
        {U'ĸ', "k"}, {U'ſ', "s"}, {U'ə', "e"}, {U'Ə', "E"},
        {U'\u2010', "-"}, {U'\u2011', "-"}, {U'\u2012', "\x96"}, {U'\u2015', "\x97"},
        {U'\u2212', "-"}, {U'\u201B', "\x91"}, {U'\u201F', "\x93"}, {U'\u2032', "'"},
        {U'\u2033', "\""}, {U'\u00B4', "'"}, {U'\u02BC', "\x92"}, {U'\u02B9', "'"},
        {U'\u2043', "-"}, {U'\u2044', "/"}, {U'\u2027', "\xB7"}, {U'\u00D7', "x"},
        {U'\u2000', " "}, {U'\u2001', " "}, {U'\u2002', " "}, {U'\u2003', " "}, {U'\u2004', " "},
        {U'\u2005', " "}, {U'\u2006', " "}, {U'\u2008', " "}, {U'\u2009', " "}, {U'\u200A', " "},
        {U'\u205F', " "}, {U'\u3000', " "}, {U'\u2007', "\xA0"}, {U'\u202F', "\xA0"},
        {U'\u200B', ""}, {U'\u200C', ""}, {U'\u200D', ""}, {U'\u2060', ""}, {U'\uFEFF', ""},
    };
    return table;
}

bool isCombiningMark(char32_t u)
{
    const QChar::Category category = QChar::category(u);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// Appends the character's byte, or the bytes of its closest form: a letter with diacritics gives
// its base letter (a decomposition, canonical or compatibility, without its combining marks), and
// only a character that has no form at all gives "?".
void appendBestFit(char32_t u, QByteArray &out)
{
    if (u < 0x80) {
        out.append(char(u));
        return;
    }
    if (u <= 0xFFFF) {
        const auto &table = encodeTable();
        if (const auto found = table.constFind(char16_t(u)); found != table.constEnd()) {
            out.append(found.value());
            return;
        }
    }
    if (const auto found = fallbackTable().constFind(u); found != fallbackTable().constEnd()) {
        out.append(found.value());
        return;
    }
    if (isCombiningMark(u))
        return; // the mark of a letter written before it, which already has its form
    const QString decomposition = QChar::decomposition(u);
    if (decomposition.isEmpty()) {
        out.append('?');
        return;
    }
    QByteArray form;
    for (const char32_t part : decomposition.toUcs4())
        if (!isCombiningMark(part))
            appendBestFit(part, form);
    // A character whose parts have no form either (a Hangul syllable) is one unknown character.
    const bool unknown = form.isEmpty() || form.count('?') == form.size();
    out.append(unknown ? QByteArray("?") : form);
}

} // namespace

QString fromCp1251(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return out;
}

QString fromUtf8OrCp1251(const QByteArray &bytes, bool *isCp1251)
{
    // Stateless, so that a sequence cut off at the end counts as an error, not as pending input.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (isCp1251)
        *isCp1251 = utf8.hasError();
    return utf8.hasError() ? fromCp1251(bytes) : text;
}

QByteArray toCp1251(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        appendBestFit(u, out);
    }
    return out;
}

bool fitsCp1251(const QString &text)
{
    const auto &table = encodeTable();
    for (QChar ch : text)
        if (ch.unicode() >= 0x80 && !table.contains(ch.unicode()))
            return false;
    return true;
}

} // namespace text
