#pragma once
// The part of importing one file that needs neither a window nor the library: bringing the file
// into a working folder of its own, reading its description, naming it, packing the book archive
// and turning the cover into JPEG. It may run on any thread, many files at once.
#include "fb2/UZipUnzip.h"
#include "import/CoverJpeg.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Tbook;

// What the preparation reads from the settings, taken once on the main thread.
struct ImportPrepareSettings
{
    // The temporary folder; each file gets a working folder of its own inside it.
    QString TmpFolder;
    // The naming settings of the library's book files.
    QString NameMode;
    bool Translit = false;
};

struct PreparedFile
{
    // Why the file cannot be imported at all; None when it went through.
    enum class Failure {
        None,
        // Code 1: no archive, a damaged one, none or several FB2 entries.
        BadArchive,
        // Code 2: the plain file cannot be opened.
        CannotOpen,
        // Code 2: the plain file cannot be read, or it changed while it was read.
        CannotRead,
        SourceChanged,
        // Code 5: the working folder cannot be written.
        CannotWrite,
    };

    QString FileName;
    Failure Failed = Failure::None;
    // Why an archive gave no book (BadArchive).
    UnzipFault ArchiveFault = UnzipFault::None;
    // The reason of a failure, for the detail line.
    QString Reason;
    QDateTime FileDate;
    // The parsed description (its Status tells a parse failure); the authors are as the file
    // names them: the library's synonyms are looked up by the writer.
    std::unique_ptr<Tbook> Book;
    // The book's storage folder under the mount point and its archive in the working folder,
    // named after the first author as read.
    QString StorageFolder;
    QString ArchivePath;
    // The first author's names that the archive was named after.
    QString NamedLastName;
    QString NamedFirstName;
    QString NamedNickName;
    PreparedCover Cover;
    // Holds the book text ("tempbook.fb2") and the archive; removed with this object.
    std::unique_ptr<QTemporaryDir> WorkFolder;

    PreparedFile();
    ~PreparedFile();
    PreparedFile(PreparedFile &&) noexcept;
    PreparedFile &operator=(PreparedFile &&) noexcept;

    // The book text taken out of the source file.
    QString BookText() const;
};

// Prepares one found file. Never throws for a bad file: the failure is recorded.
PreparedFile PrepareImportFile(const QString &FileName, const ImportPrepareSettings &settings);

// Names the book after the author given and packs it as the only entry of its archive in the
// working folder. The import names it after its first author, and anew after that author changed
// (the library listed the name as a synonym): the archive then bears the canonical author's name.
// False when the working folder cannot be written.
bool RenamePreparedBook(PreparedFile &file, const QString &LastName, const QString &FirstName,
                        const QString &NickName, const ImportPrepareSettings &settings);
