/*
 * Reads a ZIP entry's stored DOS stamp without libzip's conversion. The end record in the file's
 * tail gives the central directory's offset, and the fixed-size headers are walked from there to
 * the wanted index. The two words found become a QDateTime only when they form a real date and
 * time. storedEntryTime opens and closes the source itself.
 */
#include "fb2/ZipDosTime.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Offsets in the ZIP records, as the format defines them.
constexpr zip_uint64_t kEndRecordSize = 22;         // end of central directory, without comment
constexpr zip_uint64_t kMaxCommentSize = 0xFFFF;
constexpr zip_uint64_t kDirectoryHeaderSize = 46;   // central directory file header, fixed part

quint16 word(const unsigned char *p)
{
    // Fields are little-endian, low byte first.
    return quint16(p[0] | p[1] << 8);
}

quint32 dword(const unsigned char *p)
{
    return quint32(word(p)) | quint32(word(p + 2)) << 16;
}

bool readAt(zip_source_t *source, zip_uint64_t offset, unsigned char *buffer, zip_uint64_t size)
{
    if (zip_source_seek(source, zip_int64_t(offset), SEEK_SET) < 0)
        return false;
    // A read may return fewer bytes than asked, so the loop goes on until the buffer is full; a
    // zero or negative result, end or error, fails the whole read.
    for (zip_uint64_t done = 0; done < size;) {
        const zip_int64_t n = zip_source_read(source, buffer + done, size - done);
        if (n <= 0)
            return false;
        done += zip_uint64_t(n);
    }
    return true;
}

// Where the central directory starts, from the end record, which sits in the file's last
// 22 + 65535 bytes (its comment may be that long).
std::optional<zip_uint64_t> centralDirectoryOffset(zip_source_t *source)
{
    if (zip_source_seek(source, 0, SEEK_END) < 0)
        return {};
    const zip_int64_t size = zip_source_tell(source);
    if (size < zip_int64_t(kEndRecordSize))
        return {};
    const zip_uint64_t tailSize = std::min(zip_uint64_t(size), kEndRecordSize + kMaxCommentSize);
    const zip_uint64_t tailStart = zip_uint64_t(size) - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (!readAt(source, tailStart, tail.data(), tailSize))
        return {};
    // Scanned backwards from the last place where a whole 22-byte record fits; a 22-byte file is
    // tried at 0 only.
    for (zip_uint64_t p = tailSize - kEndRecordSize + 1; p-- > 0;) {
        if (std::memcmp(tail.data() + p, "PK\5\6", 4) != 0)
            continue;
        // Bytes 16 to 19 of the end record hold the directory's offset from the start of the file.
        const quint32 offset = dword(tail.data() + p + 16);
        if (offset == 0xFFFFFFFF) // the real offset is in the ZIP64 record
            return {};
        return offset;
    }
    return {};
}

} // namespace

QDateTime dosDateTime(quint16 date, quint16 time)
{
    const QDate day(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F);
    // Seconds are stored halved: a value of 29 gives 58, and 30 gives 60, which QTime rejects.
    const QTime clock(time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock);
}

std::optional<QDateTime> storedEntryTime(zip_source_t *source, zip_uint64_t index)
{
    if (zip_source_open(source) < 0)
        return {};
    std::optional<QDateTime> stamp;
    if (const std::optional<zip_uint64_t> start = centralDirectoryOffset(source)) {
        zip_uint64_t position = *start;
        unsigned char header[kDirectoryHeaderSize];
        for (zip_uint64_t i = 0;; ++i) {
            if (!readAt(source, position, header, sizeof header)
                || std::memcmp(header, "PK\1\2", 4) != 0)
                break;
            if (i == index) {
                stamp = dosDateTime(word(header + 14), word(header + 12));
                break;
            }
            // The next header follows the 46 fixed bytes and the name, extra field and comment
            // whose lengths sit at 28, 30 and 32.
            position += kDirectoryHeaderSize + word(header + 28) + word(header + 30)
                        + word(header + 32);
        }
    }
    zip_source_close(source);
    return stamp;
}
