#pragma once
// Book archives. Every stored book is a ZIP archive holding one FB2 file, and books are imported
// from archives that hold one; all ZIP work of the program goes through these functions.
//
// Entry names are never turned into paths: the one FB2 entry is streamed to a file whose name the
// caller's folder and TempBookName fix, so a hostile name such as "../x.fb2" cannot reach anything
// else.
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The file in the caller's folder that receives the book taken out of an archive.
inline constexpr char TempBookName[] = "tempbook.fb2";

// The largest book (uncompressed bytes) taken out of an archive. A few megabytes is a big book; the
// cap keeps a crafted archive from filling the disk.
inline constexpr qint64 MaxBookSize = qint64(256) * 1024 * 1024;

// Creates ArchiveName anew, replacing any archive of that name, with FileName as its only entry:
// the bare file name (UTF-8 flagged when it is not plain ASCII), deflated at the fastest level (in
// memory: the whole file is read first) and stamped with the file's modification time. The
// archive is written under a temporary name beside it and renamed over the old one only when
// complete, so a failure leaves the old archive whole.
// MoveSource deletes FileName once the archive is written. Returns false when the file cannot be
// read, the archive cannot be written or a moved file cannot be deleted (the archive then stands).
bool ZipFile(const QString &ArchiveName, const QString &FileName, bool MoveSource);

// Deletes Folder/tempbook.fb2, then takes the archive's FB2 entry (a name ending in ".fb2" in any
// letter case, wherever it sits in the archive) out as Folder/tempbook.fb2 and sets FileDate to the
// entry's stored DOS date and time (an invalid QDateTime when that is no real date). Returns false,
// with nothing written and FileDate untouched, when the archive holds no FB2 entry or several, when
// the entry cannot be read (damaged data, a password) or is larger than MaxSize, or when the file
// cannot be written. Throws std::runtime_error naming the archive and the reason when it is missing
// or is not a readable ZIP archive.
bool UnzipBook(const QString &ArchiveName, const QString &Folder, QDateTime &FileDate,
               qint64 MaxSize = MaxBookSize);

// UnzipBook for an archive held in memory, such as a book stored in the library database.
bool UnzipBookBytes(const QByteArray &Archive, const QString &Folder, QDateTime &FileDate,
                    qint64 MaxSize = MaxBookSize);

// Why an archive gave no book.
enum class UnzipFault {
    None,
    NotZip,       // no ZIP archive at all
    CannotOpen,   // missing, or the file cannot be read
    Damaged,      // the directory or the entry's data is damaged, or packed by an unknown method
    Encrypted,    // the book is protected by a password
    TooLarge,     // the book is larger than the cap
    NoBook,       // no FB2 entry
    SeveralBooks, // more than one FB2 entry
    CannotWrite,  // the book cannot be written into the folder
};

// What ExtractBook made of an archive: the book's stored date, or why no book was taken out.
struct UnzippedBook {
    UnzipFault Fault = UnzipFault::None;
    // libzip's own words for an archive that could not be opened; empty otherwise.
    QString Detail;
    // The entry's stored date and time, as UnzipBook gives it; set only when the book was taken out.
    QDateTime FileDate;
};

// UnzipBook that never throws and says why an archive gave no book.
UnzippedBook ExtractBook(const QString &ArchiveName, const QString &Folder, qint64 MaxSize = MaxBookSize);

// What a file named like an archive holds, as the folder search sees it.
enum class ArchiveContent {
    Fb2Book,    // a readable ZIP archive with at least one FB2 entry
    NoFb2Book,  // a readable ZIP archive without one
    Unreadable, // missing, empty, damaged or no ZIP archive at all
};

// Looks into the archive without taking anything out. Never throws.
ArchiveContent ExamineArchive(const QString &ArchiveName);
