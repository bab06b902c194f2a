/*
 * Builds ZIP archives for the tests with libzip, reads them back entry by entry, and edits the raw
 * bytes of an archive in ways libzip itself would not write. The edits find headers by their
 * signatures, "PK\3\4" for local headers and "PK\1\2" for central ones, and patch fields at fixed
 * offsets in those headers. Failures are reported through gtest: a failed ASSERT returns early
 * from the void helpers.
 */
#include "import/TestArchives.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>

namespace testarchives {
namespace {

quint16 dosDate(QDate d)
{
    // Year since 1980 goes in bits 9–15, month in bits 5–8 and day in bits 0–4; 2019-07-21 gives
    // 39<<9 | 7<<5 | 21 = 20213.
    return quint16((d.year() - 1980) << 9 | d.month() << 5 | d.day());
}

quint16 dosTime(QTime t)
{
    // Seconds are stored halved, so 15:09:26 gives 15<<11 | 9<<5 | 13 = 31021.
    return quint16(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
}

} // namespace

void writeArchive(const QString &path, const std::vector<Entry> &entries)
{
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                              &errorCode);
    ASSERT_NE(archive, nullptr) << errorCode;
    for (const Entry &e : entries) {
        // With freep 0 libzip does not own the buffer, so the entry's bytes must stay alive until
        // zip_close writes them.
        zip_source_t *data = zip_source_buffer(archive, e.data.constData(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.constData(), data, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        zip_set_file_compression(archive, index, e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        zip_file_set_dostime(archive, index, dosTime(e.time.time()), dosDate(e.time.date()), 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

std::vector<StoredEntry> readArchive(const QString &path)
{
    std::vector<StoredEntry> result;
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &errorCode);
    EXPECT_NE(archive, nullptr) << errorCode;
    if (!archive)
        return result;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        StoredEntry entry;
        entry.name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        entry.strictName = QString::fromUtf8(zip_get_name(archive, i, ZIP_FL_ENC_STRICT));
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        entry.method = stat.comp_method;
        entry.data.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen_index(archive, i, 0);
        EXPECT_EQ(zip_fread(file, entry.data.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(file);
        result.push_back(entry);
    }
    zip_discard(archive);
    return result;
}

QByteArray withStoredDate(QByteArray archive, quint16 date)
{
    const auto patch = [&](const QByteArray &signature, qsizetype dateOffset) {
        for (qsizetype p = archive.indexOf(signature); p >= 0; p = archive.indexOf(signature, p + 1)) {
            // Words are little-endian: the low byte comes first.
            archive[p + dateOffset] = char(date & 0xFF);
            archive[p + dateOffset + 1] = char(date >> 8);
        }
    };
    // The date field is at offset 12 in a local header and at offset 14 in a central one.
    patch(QByteArray("PK\3\4"), 12);
    patch(QByteArray("PK\1\2"), 14);
    return archive;
}

QByteArray withPasswordFlag(QByteArray archive)
{
    // Bit 0 of the general-purpose flags is set at offset 6 (local) and offset 8 (central), on the
    // first match of each only.
    for (const auto &[signature, offset] : {std::pair{"PK\3\4", 6}, std::pair{"PK\1\2", 8}}) {
        const qsizetype at = archive.indexOf(signature);
        if (at >= 0)
            archive[at + offset] = char(archive[at + offset] | 1);
    }
    return archive;
}

QByteArray withSpoiltData(QByteArray archive)
{
    const auto word = [&archive](qsizetype at) { return quint8(archive[at]) | quint8(archive[at + 1]) << 8; };
    const qsizetype header = archive.indexOf("PK\3\4");
    // The packed size is the 4-byte field at offset 18, read as two words; data begins after the
    // 30-byte fixed header plus the name length (26) and extra length (28).
    const qsizetype packedSize = word(header + 18) | qsizetype(word(header + 20)) << 16;
    const qsizetype data = header + 30 + word(header + 26) + word(header + 28);
    archive[data + packedSize / 2] = char(archive[data + packedSize / 2] ^ 0x55);
    return archive;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

} // namespace testarchives
