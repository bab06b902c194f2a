/*
 * Reads column values out of a fetched row buffer. describeColumns copies each column's type,
 * scale, charset and buffer offsets from the output metadata once. columnValue, isNull, textBytes
 * and blobId later read raw bytes at those offsets of any row laid out by that same metadata.
 * Scaled integers come back as doubles, and CHAR and VARCHAR come back as text in the connection
 * charset unless their charset is OCTETS.
 */
#include "platform/fb/OutputRow_p.h"

#include "platform/fb/DateTime_p.h"
#include "platform/fb/Engine_p.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace fb::detail {
namespace {

using namespace Firebird;

// Binary strings (CHARACTER SET OCTETS) are bytes, not text.
constexpr unsigned kCharsetOctets = 1;

// memcpy reads a T without relying on the alignment of row + offset.
template <typename T>
T read(const Column &column, const unsigned char *row)
{
    T value;
    std::memcpy(&value, row + column.offset, sizeof value);
    return value;
}

// An integer with scale s stands for value × 10^s. 12345 with scale -2 gives 12345 / 100 = 123.45,
// and scale 0 returns the qint64 unchanged.
QVariant integer(const Column &column, qint64 value)
{
    if (column.scale == 0)
        return QVariant(value);
    // Dividing by a power of ten gives the nearest double to the decimal; multiplying by 0.01 not.
    if (column.scale < 0)
        return QVariant(double(value) / std::pow(10.0, -column.scale));
    // A positive scale multiplies instead: 7 with scale 2 gives 700.0.
    return QVariant(double(value) * std::pow(10.0, column.scale));
}

// Handles both CHAR and VARCHAR. OCTETS columns return their raw bytes undecoded; other text is
// decoded in the connection charset.
QVariant text(const Column &column, const unsigned char *row, Charset charset)
{
    QByteArray bytes = textBytes(column, row);
    if (column.charset == kCharsetOctets)
        return QVariant(bytes);
    // The engine pads CHAR to its length in bytes (four per character in UTF8): the padding is
    // no part of the value, and comparisons in SQL ignore it too.
    if (column.type == SQL_TEXT) {
        // Only trailing spaces are removed: 'ab  ' becomes 'ab'. Leading spaces stay, and so do a
        // VARCHAR's own trailing spaces, since it never enters this branch.
        qsizetype end = bytes.size();
        while (end > 0 && bytes.at(end - 1) == ' ')
            --end;
        bytes.truncate(end);
    }
    return QVariant(decodeText(charset, bytes));
}

} // namespace

// The column name is the alias, decoded in the connection charset. Offsets belong to this
// metadata, so rows must come from a buffer laid out by the same metadata.
std::vector<Column> describeColumns(IMessageMetadata *metadata, Charset charset)
{
    return call([&](ThrowStatusWrapper *st) {
        std::vector<Column> columns(metadata->getCount(st));
        for (unsigned i = 0; i < columns.size(); ++i) {
            Column &c = columns[i];
            c.name = decodeText(charset, QByteArray(metadata->getAlias(st, i)));
            c.type = metadata->getType(st, i);
            c.length = metadata->getLength(st, i);
            c.scale = metadata->getScale(st, i);
            c.subType = metadata->getSubType(st, i);
            c.charset = metadata->getCharSet(st, i);
            c.offset = metadata->getOffset(st, i);
            c.nullOffset = metadata->getNullOffset(st, i);
        }
        return columns;
    });
}

// Any non-zero 16-bit flag counts as NULL, not only -1.
bool isNull(const Column &column, const unsigned char *row)
{
    short flag;
    std::memcpy(&flag, row + column.nullOffset, sizeof flag);
    return flag != 0;
}

QVariant columnValue(const Column &column, const unsigned char *row, Charset charset)
{
    if (isNull(column, row))
        return QVariant();
    switch (column.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return text(column, row, charset);
    case SQL_SHORT:
        return integer(column, read<qint16>(column, row));
    case SQL_LONG:
        return integer(column, read<qint32>(column, row));
    case SQL_INT64:
        return integer(column, read<qint64>(column, row));
    case SQL_FLOAT:
        // FLOAT is widened to double, so callers always get a double for floating-point columns.
        return QVariant(double(read<float>(column, row)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QVariant(read<double>(column, row));
    case SQL_BOOLEAN:
        return QVariant(read<FB_BOOLEAN>(column, row) != 0);
    case SQL_TYPE_DATE:
        return QVariant(fromIscDate(read<ISC_DATE>(column, row)));
    case SQL_TYPE_TIME:
        return QVariant(fromIscTime(read<ISC_TIME>(column, row)));
    case SQL_TIMESTAMP: {
        const auto stamp = read<ISC_TIMESTAMP>(column, row);
        // The QDateTime is built from the stored date and time as they are, with no time-zone
        // conversion.
        return QVariant(QDateTime(fromIscDate(stamp.timestamp_date), fromIscTime(stamp.timestamp_time)));
    }
    default:
        // Types with no case here, SQL_BLOB among them, end in this error; BLOB columns are read
        // through blobId instead.
        throw Error(QStringLiteral("Column %1: its SQL type %2 cannot be read")
                        .arg(column.name)
                        .arg(column.type));
    }
}

// A VARCHAR is a 16-bit length followed by that many bytes, and only those bytes are taken. A CHAR
// yields its full declared length in bytes, padding included.
QByteArray textBytes(const Column &column, const unsigned char *row)
{
    const unsigned char *at = row + column.offset;
    if (column.type == SQL_VARYING) {
        quint16 length;
        std::memcpy(&length, at, sizeof length);
        return QByteArray(reinterpret_cast<const char *>(at + sizeof length), length);
    }
    return QByteArray(reinterpret_cast<const char *>(at), int(column.length));
}

// The BLOB id stored in the row; the BLOB's contents must be read separately with it.
ISC_QUAD blobId(const Column &column, const unsigned char *row)
{
    return read<ISC_QUAD>(column, row);
}

} // namespace fb::detail
