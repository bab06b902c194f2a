#include "fb2/UZipUnzip.h"

#include "fb2/ZipDosTime.h"
#include "platform/text/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// libdeflate's fastest level: several times faster than zlib's fastest, and its output is smaller.
constexpr int kFastestDeflate = 1;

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

// libzip 1.7 fills two static values on a process's first zip_open or zip_open_from_source
// without a lock: a thread that opens its first archive while another is doing so can find them
// half set and take the new archive it creates for a read-only one. One open, made under the
// guarded initialisation of a static before any other, fills them for the whole process. Every
// function here that opens an archive calls this first.
void readyLibzip()
{
    static const bool ready = [] {
        zip_error_t error;
        zip_error_init(&error);
        if (zip_source_t *empty = zip_source_buffer_create(nullptr, 0, 0, &error)) {
            if (zip_t *archive = zip_open_from_source(empty, ZIP_CREATE, &error))
                zip_discard(archive);
            else
                zip_source_free(empty);
        }
        zip_error_fini(&error);
        return true;
    }();
    (void)ready;
}

// An archive that failed to open, with libzip's own words for it.
UnzippedBook cannotOpen(zip_error_t *error)
{
    UnzippedBook result;
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
        result.Fault = UnzipFault::NotZip;
        break;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
        result.Fault = UnzipFault::Damaged;
        break;
    default:
        result.Fault = UnzipFault::CannotOpen;
        break;
    }
    result.Detail = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return result;
}

UnzippedBook fault(UnzipFault why)
{
    UnzippedBook result;
    result.Fault = why;
    return result;
}

// What a failure to read an entry's data says of the archive.
UnzipFault readFault(zip_error_t *error)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return UnzipFault::Encrypted;
    default:
        return UnzipFault::Damaged;
    }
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
UnzipFault streamEntry(zip_t *archive, zip_uint64_t index, const QString &target, qint64 maxSize)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return UnzipFault::CannotWrite;
    auto partial = qScopeGuard([&out] { out.remove(); });
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return readFault(zip_get_error(archive));
    std::vector<char> buffer(64 * 1024);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            return readFault(zip_file_get_error(entry.get()));
        if (n == 0)
            break;
        total += n;
        if (total > maxSize)
            return UnzipFault::TooLarge;
        if (out.write(buffer.data(), n) != n)
            return UnzipFault::CannotWrite;
    }
    if (!out.flush())
        return UnzipFault::CannotWrite;
    out.close();
    partial.dismiss();
    return UnzipFault::None;
}

UnzippedBook unzipFromSource(Source source, const QString &Folder, qint64 maxSize)
{
    zip_error_t error;
    zip_error_init(&error);
    const Archive archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
    if (!archive)
        return cannotOpen(&error);
    zip_error_fini(&error);
    // libzip took a reference to the source; ours keeps it alive after the archive is closed, for
    // reading the stored entry times.
    zip_source_keep(source.get());
    const std::vector<zip_uint64_t> books = fb2Entries(archive.get());
    // An archive with several books is refused rather than guessed at.
    if (books.empty())
        return fault(UnzipFault::NoBook);
    if (books.size() > 1)
        return fault(UnzipFault::SeveralBooks);
    const zip_uint64_t index = books.front();
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) < 0)
        return fault(UnzipFault::Damaged);
    if (const UnzipFault why = streamEntry(archive.get(), index,
                                           Folder + QLatin1Char('/') + QLatin1String(TempBookName), maxSize);
        why != UnzipFault::None)
        return fault(why);
    UnzippedBook book;
    // libzip's own time is the fallback for archives whose directory the reader does not follow.
    book.FileDate = storedEntryTime(source.get(), index).value_or(QDateTime::fromSecsSinceEpoch(stat.mtime));
    return book;
}

// The archive read from `source`, which is null when libzip could not make it (`error` says why).
UnzippedBook extractFrom(zip_source_t *source, zip_error_t *error, const QString &Folder, qint64 maxSize)
{
    if (!source)
        return cannotOpen(error);
    zip_error_fini(error);
    return unzipFromSource(Source(source), Folder, maxSize);
}

// UnzipBook's answer: the fault of an archive that cannot be opened is thrown.
bool answer(const UnzippedBook &book, const QString &what, QDateTime &FileDate)
{
    if (!book.Detail.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Cannot open the ZIP archive %1: %2").arg(what, book.Detail).toStdString());
    if (book.Fault != UnzipFault::None)
        return false;
    FileDate = book.FileDate;
    return true;
}

struct CompressorFreer {
    void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
};

// Each thread keeps its compressor: its tables are made once, not for every book.
libdeflate_compressor *threadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFreer> compressor(
        libdeflate_alloc_compressor(kFastestDeflate));
    return compressor.get();
}

// A file's bytes deflated in memory, handed to libzip as an entry whose data is compressed
// already: libzip writes it as it stands under headers that the stat below fills.
struct DeflatedEntry {
    QByteArray Data;
    zip_uint64_t Size = 0;
    zip_uint32_t Crc = 0;
    time_t Modified = 0;
    zip_uint64_t Offset = 0;
    zip_error_t Error;
};

zip_int64_t deflatedEntrySource(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *entry = static_cast<DeflatedEntry *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        entry->Offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min<zip_uint64_t>(length, zip_uint64_t(entry->Data.size()) - entry->Offset);
        std::memcpy(data, entry->Data.constData() + entry->Offset, n);
        entry->Offset += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&entry->Error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        stat->size = entry->Size;
        stat->comp_size = zip_uint64_t(entry->Data.size());
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = entry->Crc;
        stat->mtime = entry->Modified;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&entry->Error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&entry->Error);
        delete entry;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&entry->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The file read and deflated, as a libzip source (freed by the archive it is added to), or
// nullptr when it cannot be read.
zip_source_t *deflatedFileSource(zip_t *archive, const QFileInfo &file)
{
    QFile in(file.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return nullptr;
    auto entry = std::make_unique<DeflatedEntry>();
    zip_error_init(&entry->Error);
    libdeflate_compressor *compressor = threadCompressor();
    if (!compressor)
        return nullptr;
    entry->Data.resize(qsizetype(libdeflate_deflate_compress_bound(compressor, size_t(bytes.size()))));
    const size_t packed = libdeflate_deflate_compress(compressor, bytes.constData(), size_t(bytes.size()),
                                                      entry->Data.data(), size_t(entry->Data.size()));
    if (packed == 0)
        return nullptr;
    entry->Data.truncate(qsizetype(packed));
    entry->Size = zip_uint64_t(bytes.size());
    entry->Crc = zip_uint32_t(libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())));
    entry->Modified = time_t(file.lastModified().toSecsSinceEpoch());
    zip_source_t *source = zip_source_function(archive, deflatedEntrySource, entry.get());
    if (source)
        entry.release();
    return source;
}

void removeOldTempBook(const QString &Folder)
{
    QFile::remove(Folder + QLatin1Char('/') + QLatin1String(TempBookName));
}

} // namespace

bool ZipFile(const QString &ArchiveName, const QString &FileName, bool MoveSource)
{
    readyLibzip();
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
    zip_source_t *data = deflatedFileSource(archive.get(), file);
    if (!data)
        return false;
    // The name is given as UTF-8; libzip sets the UTF-8 flag on it only when it is not plain ASCII.
    if (zip_file_add(archive.get(), file.fileName().toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(data);
        return false;
    }
    // zip_close frees the archive only when it succeeds; otherwise the closer discards it.
    if (zip_close(archive.get()) < 0)
        return false;
    archive.release();
    return !MoveSource || QFile::remove(FileName);
}

UnzippedBook ExtractBook(const QString &ArchiveName, const QString &Folder, qint64 MaxSize)
{
    readyLibzip();
    removeOldTempBook(Folder);
    zip_error_t error;
    zip_error_init(&error);
    return extractFrom(zip_source_file_create(text::encodePath(ArchiveName).constData(), 0, -1, &error), &error,
                       Folder, MaxSize);
}

bool UnzipBook(const QString &ArchiveName, const QString &Folder, QDateTime &FileDate,
               qint64 MaxSize)
{
    return answer(ExtractBook(ArchiveName, Folder, MaxSize), ArchiveName, FileDate);
}

bool UnzipBookBytes(const QByteArray &Archive, const QString &Folder, QDateTime &FileDate,
                    qint64 MaxSize)
{
    readyLibzip();
    removeOldTempBook(Folder);
    zip_error_t error;
    zip_error_init(&error);
    return answer(extractFrom(zip_source_buffer_create(Archive.constData(), zip_uint64_t(Archive.size()), 0, &error),
                              &error, Folder, MaxSize),
                  QStringLiteral("held in memory"), FileDate);
}

ArchiveContent ExamineArchive(const QString &ArchiveName)
{
    readyLibzip();
    int errorCode = 0;
    const Archive archive(zip_open(text::encodePath(ArchiveName).constData(), ZIP_RDONLY,
                                   &errorCode));
    if (!archive)
        return ArchiveContent::Unreadable;
    return fb2Entries(archive.get()).empty() ? ArchiveContent::NoFb2Book : ArchiveContent::Fb2Book;
}
