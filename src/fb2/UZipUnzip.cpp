#include "fb2/UZipUnzip.h"

#include "fb2/ZipDosTime.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <memory>
#include <stdexcept>
#include <vector>
#include <zip.h>

namespace {

constexpr zip_uint32_t kFastestDeflate = 1;

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct SourceReleaser {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
struct EntryCloser {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Source = std::unique_ptr<zip_source_t, SourceReleaser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

[[noreturn]] void throwCannotOpen(const QString &what, zip_error_t *error)
{
    const QString reason = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    throw std::runtime_error(
        QStringLiteral("Cannot open the ZIP archive %1: %2").arg(what, reason).toStdString());
}

// Opens the archive read from `source`. libzip takes over a reference to the source; the caller's
// own one keeps it alive after the archive is closed, for reading the stored entry times.
Archive openArchive(zip_source_t *source, const QString &what)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive)
        throwCannotOpen(what, &error);
    zip_error_fini(&error);
    zip_source_keep(source);
    return Archive(archive);
}

// The entries that the book import takes for FB2 files: a name ending in ".fb2" in any letter case,
// folder entries (names ending in "/") aside. Only the end of the name counts, so entries in
// subfolders are found too.
std::vector<zip_uint64_t> fb2Entries(zip_t *archive)
{
    std::vector<zip_uint64_t> found;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (name && QByteArray(name).toLower().endsWith(".fb2"))
            found.push_back(zip_uint64_t(i));
    }
    return found;
}

// Streams one entry to `target`, which the caller has removed. The file is a working copy in a
// temporary folder, so it is not flushed to the disk (a flush per book costs more than the rest
// of the unpacking); what a failure leaves of it is removed, so that `target` exists only when the
// whole entry has been read and its checksum has matched. The size is counted on the bytes really
// inflated, since the size in the header is whatever the archive says.
bool streamEntry(zip_t *archive, zip_uint64_t index, const QString &target, qint64 maxSize)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    auto partial = qScopeGuard([&out] { out.remove(); });
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    std::vector<char> buffer(64 * 1024);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        total += n;
        if (total > maxSize || out.write(buffer.data(), n) != n)
            return false;
    }
    if (!out.flush())
        return false;
    out.close();
    partial.dismiss();
    return true;
}

bool unzipFromSource(Source source, const QString &what, const QString &Folder,
                     QDateTime &FileDate, qint64 maxSize)
{
    Archive archive = openArchive(source.get(), what);
    const std::vector<zip_uint64_t> books = fb2Entries(archive.get());
    // An archive with several books is refused rather than guessed at.
    if (books.size() != 1)
        return false;
    const zip_uint64_t index = books.front();
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) < 0)
        return false;
    if (!streamEntry(archive.get(), index, Folder + QLatin1Char('/') + QLatin1String(TempBookName),
                     maxSize))
        return false;
    archive.reset();
    // libzip's own time is the fallback for archives whose directory the reader does not follow.
    FileDate = storedEntryTime(source.get(), index)
                   .value_or(QDateTime::fromSecsSinceEpoch(stat.mtime));
    return true;
}

void removeOldTempBook(const QString &Folder)
{
    QFile::remove(Folder + QLatin1Char('/') + QLatin1String(TempBookName));
}

} // namespace

bool ZipFile(const QString &ArchiveName, const QString &FileName, bool MoveSource)
{
    const QFileInfo file(FileName);
    if (!file.isFile() || !file.isReadable())
        return false;
    int errorCode = 0;
    // ZIP_TRUNCATE starts from an empty archive without reading the old one; libzip writes the new
    // archive to a temporary file beside it and renames it over the old one in zip_close.
    Archive archive(zip_open(QFile::encodeName(ArchiveName).constData(),
                             ZIP_CREATE | ZIP_TRUNCATE, &errorCode));
    if (!archive)
        return false;
    zip_source_t *data =
        zip_source_file_create(QFile::encodeName(FileName).constData(), 0, -1, nullptr);
    if (!data)
        return false;
    // The name is given as UTF-8; libzip sets the UTF-8 flag on it only when it is not plain ASCII.
    const zip_int64_t index =
        zip_file_add(archive.get(), file.fileName().toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(data);
        return false;
    }
    if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE,
                                 kFastestDeflate) < 0)
        return false;
    // zip_close frees the archive only when it succeeds; otherwise the closer discards it.
    if (zip_close(archive.get()) < 0)
        return false;
    archive.release();
    return !MoveSource || QFile::remove(FileName);
}

bool UnzipBook(const QString &ArchiveName, const QString &Folder, QDateTime &FileDate,
               qint64 MaxSize)
{
    removeOldTempBook(Folder);
    zip_error_t error;
    zip_error_init(&error);
    Source source(zip_source_file_create(QFile::encodeName(ArchiveName).constData(), 0, -1, &error));
    if (!source)
        throwCannotOpen(ArchiveName, &error);
    zip_error_fini(&error);
    return unzipFromSource(std::move(source), ArchiveName, Folder, FileDate, MaxSize);
}

bool UnzipBookBytes(const QByteArray &Archive, const QString &Folder, QDateTime &FileDate,
                    qint64 MaxSize)
{
    removeOldTempBook(Folder);
    const QString what = QStringLiteral("held in memory");
    zip_error_t error;
    zip_error_init(&error);
    Source source(zip_source_buffer_create(Archive.constData(), zip_uint64_t(Archive.size()), 0,
                                           &error));
    if (!source)
        throwCannotOpen(what, &error);
    zip_error_fini(&error);
    return unzipFromSource(std::move(source), what, Folder, FileDate, MaxSize);
}

bool ArchiveHoldsFb2(const QString &ArchiveName)
{
    int errorCode = 0;
    const Archive archive(zip_open(QFile::encodeName(ArchiveName).constData(), ZIP_RDONLY,
                                   &errorCode));
    return archive && !fb2Entries(archive.get()).empty();
}
