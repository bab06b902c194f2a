#include "fb2/Base64Unit.h"

#include <algorithm>

QString Base64EncodeGroup(TBase64Group group)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const int count = std::min<int>(group.Count, 3);
    if (count == 0)
        return QString();
    // Bytes beyond the count enter as zero bits, so the character before the padding carries
    // no leftovers of an earlier group.
    quint32 bits = quint32(group.Bytes[0]) << 16;
    if (count > 1)
        bits |= quint32(group.Bytes[1]) << 8;
    if (count > 2)
        bits |= group.Bytes[2];
    const char encoded[4] = {alphabet[(bits >> 18) & 63], alphabet[(bits >> 12) & 63],
                             count > 1 ? alphabet[(bits >> 6) & 63] : '=',
                             count > 2 ? alphabet[bits & 63] : '='};
    return QString::fromLatin1(encoded, 4);
}
