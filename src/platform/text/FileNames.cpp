/*
 * Makes text into safe file names, cuts names to a UTF-8 byte budget, and turns raw path bytes
 * into text and back. decodePath keeps valid UTF-8 and maps every other byte to a private-use
 * escape character. encodePath writes that character back as the single byte.
 */
#include "platform/text/FileNames.h"

#include <QList>

namespace text {
namespace {

bool isKept(char32_t c)
{
    return c == U'!' || c == U'-' || c == U'_' || (c >= U'0' && c <= U'9')
           || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'Ё' || c == U'ё'
           || (c >= U'А' && c <= U'я');
}

} // namespace

QString SanitizeFileName(const QString &name)
{
    QString result;
    result.reserve(name.size());
    // A character outside the BMP is one code point here, so its surrogate pair becomes a single
    // "_".
    for (const char32_t c : name.toUcs4())
        result += isKept(c) ? QChar(char16_t(c)) : QChar(u'_');
    return result;
}

QString FitFileName(const QString &stem, const QString &suffix, qsizetype maxBytes)
{
    // No character takes less than a byte: a longer stem loses its tail at once.
    QString fitted = stem.left(maxBytes);
    // left may have split a surrogate pair; the orphaned high half goes.
    if (!fitted.isEmpty() && fitted.back().isHighSurrogate())
        fitted.chop(1);
    // Example: maxBytes 10, suffix ".fb2" (4 bytes), stem "Пушкин" (12 bytes): room is 6, so
    // chopping leaves "Пуш" and gives "Пуш.fb2". A suffix longer than maxBytes empties the stem.
    const qsizetype room = maxBytes - suffix.toUtf8().size();
    while (!fitted.isEmpty() && fitted.toUtf8().size() > room)
        fitted.chop(fitted.size() > 1 && fitted.back().isLowSurrogate() ? 2 : 1);
    return fitted + suffix;
}

namespace {

constexpr char32_t EscapeBase = 0xF700;

bool isEscape(char32_t u)
{
    // The escapes U+F780..U+F7FF, one for each byte 0x80..0xFF.
    return u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at `at` (shortest form, no surrogate, at most U+10FFFF),
// 0 when none starts there; its code point goes to `u`.
int utf8Sequence(const QByteArray &bytes, qsizetype at, char32_t &u)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above only values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        u = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        u = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        u = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end is invalid, so each of its bytes is escaped.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        u = (u << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: E0 80 80 decodes to 0, below 0x800, so it is an overlong form and rejected.
    if (u < smallest[length] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodePath(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            path += QChar(lead);
            ++at;
            continue;
        }
        char32_t u = 0;
        const int length = utf8Sequence(bytes, at, u);
        // Valid UTF-8 for an escape character, such as EF 9E 80 for U+F780, is escaped byte by
        // byte so that decoding stays one to one.
        if (length > 0 && !isEscape(u)) {
            path += QString::fromUcs4(&u, 1);
            at += length;
        } else {
            // Only the lead byte is escaped; decoding resumes at the next byte, which may start a
            // valid sequence.
            path += QChar(char16_t(EscapeBase + lead));
            ++at;
        }
    }
    return path;
}

QByteArray encodePath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (const char32_t u : path.toUcs4()) {
        if (isEscape(u)) {
            // An escape gives back exactly the byte it stands for.
            bytes += char(u - EscapeBase);
        } else {
            const char32_t one[] = {u};
            bytes += QString::fromUcs4(one, 1).toUtf8();
        }
    }
    return bytes;
}

} // namespace text
