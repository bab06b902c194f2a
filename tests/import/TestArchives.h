#pragma once
// Archives for the ZIP tests, written and read back with libzip itself.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace testarchives {

struct Entry {
    QByteArray name; // as stored, UTF-8
    QByteArray data;
    QDateTime time = QDateTime(QDate(2019, 7, 21), QTime(15, 9, 26));
    bool deflate = true;
};

struct StoredEntry {
    QByteArray name;       // the bytes in the archive
    QString strictName;    // decoded as the ZIP format says: UTF-8 only when flagged so
    int method = 0;        // ZIP_CM_*
    QByteArray data;
};

void writeArchive(const QString &path, const std::vector<Entry> &entries);
std::vector<StoredEntry> readArchive(const QString &path);

// The archive with every stored DOS date word (local and central headers) set to `date`, for
// dates that libzip itself would never write.
QByteArray withStoredDate(QByteArray archive, quint16 date);

// The archive with the encryption flag set on its first entry in both headers: libzip then asks
// for a password before it reads a byte.
QByteArray withPasswordFlag(QByteArray archive);

// The archive with one byte in the middle of its first entry's packed data changed: a deflated
// entry no longer inflates to what its CRC says, or not at all.
QByteArray withSpoiltData(QByteArray archive);

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &data);

} // namespace testarchives
