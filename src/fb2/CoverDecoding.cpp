/*
 * Removes trim characters from the cover text, rejects any character above ASCII, and decodes the
 * rest as strict base64. It gives nothing when the length is not a multiple of four or the decoder
 * reports an error.
 */
#include "fb2/CoverDecoding.h"

#include "platform/text/Trim.h"

std::optional<QByteArray> decodeCoverData(const QString &coverData)
{
    QByteArray compact;
    compact.reserve(coverData.size());
    for (const QChar ch : coverData) {
        if (text::isTrimChar(ch))
            continue;
        if (ch.unicode() > 0x7f)
            return std::nullopt;
        compact.append(char(ch.unicode()));
    }
    if (compact.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}
