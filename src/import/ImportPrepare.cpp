/*
 * Prepares one found file without the library. PrepareImportFile makes a working folder of its
 * own, brings the book text into it (unpacking a ZIP or copying a plain file), parses it, names
 * and packs it through RenamePreparedBook, and converts its cover. Each failure stops at its own
 * step and is recorded in the PreparedFile by failed(), which keeps whatever was already filled
 * in. RenamePreparedBook may be called again later with other author names; it drops the earlier
 * archive when the archive's name changes.
 */
#include "import/ImportPrepare.h"

#include "database/UBaseWork.h"
#include "fb2/UBookRead.h"
#include "fb2/UZipUnzip.h"
#include "import/WorkingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The record is moved out; each caller returns the result at once and does not touch its emptied
// local again.
PreparedFile failed(PreparedFile &file, PreparedFile::Failure failure, const QString &reason)
{
    file.Failed = failure;
    file.Reason = reason;
    return std::move(file);
}

} // namespace

bool RenamePreparedBook(PreparedFile &file, const QString &LastName, const QString &FirstName,
                        const QString &NickName, const ImportPrepareSettings &settings)
{
    const Tbook &book = *file.Book;
    const TBaseWork::BookFileName names =
        TBaseWork::MakeBookFileName(LastName, FirstName, NickName, book.BookTitle, book.SequenceName,
                                    book.SequenceNumber, QStringLiteral(".fb2"), settings.NameMode, settings.Translit);
    const QString namedCopy = file.WorkFolder->filePath(names.FileName);
    const QString archive =
        file.WorkFolder->filePath(QFileInfo(names.FileName).completeBaseName() + QStringLiteral(".zip"));
    // An archive named after an earlier author is removed when the new name differs, so only one
    // archive remains in the working folder.
    if (!file.ArchivePath.isEmpty() && file.ArchivePath != archive)
        QFile::remove(file.ArchivePath);
    file.StorageFolder = names.Folder;
    file.ArchivePath = archive;
    file.NamedLastName = LastName;
    file.NamedFirstName = FirstName;
    file.NamedNickName = NickName;
    // The named copy is a second name of the book text; packing moves it into the archive.
    return LinkWorkingFile(file.BookText(), namedCopy) && ZipFile(archive, namedCopy, true);
}

PreparedFile::PreparedFile() = default;
PreparedFile::~PreparedFile() = default;
PreparedFile::PreparedFile(PreparedFile &&) noexcept = default;
PreparedFile &PreparedFile::operator=(PreparedFile &&) noexcept = default;

QString PreparedFile::BookText() const
{
    // Empty when there is no working folder.
    return WorkFolder ? WorkFolder->filePath(QString::fromLatin1(TempBookName)) : QString();
}

PreparedFile PrepareImportFile(const QString &FileName, const ImportPrepareSettings &settings)
{
    PreparedFile file;
    file.FileName = FileName;
    // Every file works in a folder of its own: no two files, and no source file wherever it lies,
    // share a working name.
    file.WorkFolder = std::make_unique<QTemporaryDir>(QDir::cleanPath(settings.TmpFolder)
                                                      + QStringLiteral("/import-XXXXXX"));
    // A working folder that cannot be made is reported with the temporary folder as its reason.
    if (!file.WorkFolder->isValid())
        return failed(file, PreparedFile::Failure::CannotWrite, QDir::toNativeSeparators(settings.TmpFolder));
    const QString bookText = file.BookText();

    // Compared upper-cased, so "book.Zip" is also taken as an archive.
    if (QFileInfo(FileName).suffix().toUpper() == u"ZIP") {
        const UnzippedBook unpacked = ExtractBook(FileName, file.WorkFolder->path());
        if (unpacked.Fault != UnzipFault::None) {
            file.ArchiveFault = unpacked.Fault;
            return failed(file, PreparedFile::Failure::BadArchive, unpacked.Detail);
        }
        file.FileDate = unpacked.FileDate;
    } else {
        // Opened by its bytes: a name that is not valid UTF-8 is found all the same.
        const SourceFile source = ExamineSourceFile(FileName);
        // When the path is not a file, the reason is the path itself; otherwise it is the open
        // error.
        if (!source.IsFile || !source.OpenError.isEmpty())
            return failed(file, PreparedFile::Failure::CannotOpen,
                          source.IsFile ? source.OpenError : QDir::toNativeSeparators(FileName));
        file.FileDate = source.Modified;
        const CopyResult copy = CopyWorkingFile(FileName, bookText);
        switch (copy.Result) {
        case CopyResult::Outcome::Copied:
            break;
        case CopyResult::Outcome::CannotRead:
            return failed(file, PreparedFile::Failure::CannotRead, copy.Reason);
        case CopyResult::Outcome::SourceChanged:
            return failed(file, PreparedFile::Failure::SourceChanged,
                          QDir::toNativeSeparators(FileName));
        // Both outcomes report the working copy's path as the reason.
        case CopyResult::Outcome::TargetExists:
        case CopyResult::Outcome::CannotWrite:
            return failed(file, PreparedFile::Failure::CannotWrite, bookText);
        }
    }

    file.Book = std::make_unique<Tbook>(bookText);
    file.Book->Parse();
    // A parse failure (Status above 0) is returned without naming, packing or a cover; the failure
    // is then told by Book->Status, not by Failed.
    if (file.Book->Status > 0)
        return file;

    // A book without authors is named with empty names.
    const Person first = file.Book->Authors.isEmpty() ? Person() : file.Book->Authors.front();
    // RenamePreparedBook has already set ArchivePath, so the reason names the archive that could
    // not be written.
    if (!RenamePreparedBook(file, first.LastName, first.FirstName, first.NickName, settings))
        return failed(file, PreparedFile::Failure::CannotWrite, QDir::toNativeSeparators(file.ArchivePath));
    file.Cover = PrepareCover(file.Book->CoverData);
    // The picture is kept as JPEG; its text is of no further use.
    file.Book->CoverData.clear();
    return file;
}
