#pragma once
// The FB2 rebuilder: writes a new FB2 file for a library book after its description was edited,
// with a description made from the library's rows in front of the stored file's bodies and
// binaries, and packs it into a one-entry ZIP archive in the temporary folder.
#include "fb2/Person.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace fb {
class Database;
class Transaction;
}

// A rebuild that cannot go on: the stored file cannot be taken apart (empty, no body, an encoding
// the system cannot convert to, a result that would not be well-formed XML) or the library rows
// cannot be read. The text says why and is meant for the user.
class BookWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TBookWriter
{
public:
    // How a stored file's bytes map to the characters its preparation works on: one character
    // per byte (Latin-1, so every byte comes back as it was) or, for a 16-bit file, its UTF-16
    // code units in that byte order.
    enum class TextForm { Bytes, Utf16LE, Utf16BE };

    // What the rebuild keeps of a stored FB2 file and what its new header starts with. Texts of
    // the file (FirstLine, RootTag, Kept) are in the file's own bytes and encoding.
    struct PreparedFile
    {
        // How the file was read: 16-bit by its byte order mark or its zero bytes, else by bytes.
        TextForm Form = TextForm::Bytes;
        // The encoding the file really uses, upper case: "UTF-16LE" or "UTF-16BE" for a 16-bit
        // file (by its byte order mark or its zero bytes), else the declaration's, in single or
        // double quotes, or "UTF-8" when the declaration names none (XML's default).
        QString Encoding;
        // The XML declaration, byte for byte, a 16-bit file's byte order mark included (empty
        // when the file does not start with one).
        QByteArray FirstLine;
        // The root start tag, declaring the xlink prefix and every prefix the file uses for
        // href without declaring it.
        QByteArray RootTag;
        // From the first body start tag (written as a plain "<body>") to the end of the last
        // binary, without the old cover binary (found by its id), the closing root tag and the
        // blank lines after the last body; every other byte as it stands in the file, its line
        // breaks included. Ends with a line break.
        QByteArray Kept;
        // The first line break of Kept ("\r\n", "\n" or "\r"), which the new lines end with.
        QString LineBreak;
    };

    TBookWriter();
    ~TBookWriter();
    TBookWriter(const TBookWriter &) = delete;
    TBookWriter &operator=(const TBookWriter &) = delete;

    // Rebuilds the book BookId from StoredFile (the book's FB2 file, not its archive) and the
    // library's rows, read through Database in Transaction (started when it is not active; left
    // open, nothing is changed in it). DocumentId goes into the new description's id element (the
    // caller passes BOOK.OLDID). The new description is written in the stored file's own
    // encoding, every value escaped; the bodies and the binaries other than the old cover stay
    // byte for byte. On success FileName is the path of the new archive in App->TmpFolder,
    // holding one FB2 entry named after the first author, the title and the series (the name cut
    // to text::MadeNameBytes); nothing else is left there. Shows the status texts through
    // App->ShowStatus.
    // Failures leave FileName empty and nothing new in the temporary folder:
    // - the stored file cannot be prepared, the rows cannot be read, or the result would not be
    //   well-formed XML: a BookWriteError (or the library's fb::Error) goes to the caller;
    // - the temporary folder is not set, does not exist or cannot be written, or the archive
    //   cannot be made: the error box "Can't create output folder" is shown and Write returns
    //   normally.
    void Write(const QByteArray &StoredFile, const QString &DocumentId, fb::Transaction &Transaction,
               fb::Database &Database, int BookId);

    // Takes the stored file apart without an XML parser, by bytes seen as Latin-1 (a 16-bit file
    // by its characters), so that the kept part stays byte-exact. DefaultCoverId names the old
    // cover binary when the file has no coverpage. A BookWriteError when the file is empty or
    // has no body start tag.
    static PreparedFile PrepareStoredFile(const QByteArray &StoredFile,
                                          const QString &DefaultCoverId = {});

    // The cover's standard base64 text in lines of 72 characters (54 bytes each), the last line
    // shorter; no lines for an empty cover.
    static QStringList EncodeCover(const QByteArray &Cover);

    // The text in the encoding named as PreparedFile::Encoding names it (UTF-8, WINDOWS-1251,
    // UTF-16LE, or any other the system converter knows); a character the encoding cannot hold
    // is written as a numeric character reference. A BookWriteError for an encoding that cannot
    // be converted to.
    static QByteArray ToFileEncoding(const QString &Encoding, const QString &Text);

    // Keeps "!", "-", digits, Latin letters, "_" and the Cyrillic letters of code page 1251
    // (Ё, ё, А to я); every other character, blank and "." included, becomes "_".
    static QString SanitizeFileName(const QString &Text);

    // After a successful Write: the path of the new archive; empty before and after a failure.
    QString FileName;

    // The values the new description is written from, filled by Write from the library rows.
    // The caller reads Authors (its first record), BookName, Sequence and SeqNumber to name the
    // library file.
    QStringList Genres;
    QString BookName;
    QString Annotation;
    QString Keywords;
    QString DateValue;
    QString DateVisible;
    QByteArray Cover;
    QStringList CoverLines;
    QString Lang;
    QString SrcLang;
    QString Sequence;
    QString SeqNumber;
    QString ProgramUsed;
    QString DocDateValue;
    QString DocDateText;
    QString SrcUrl;
    QString SrcOcr;
    QString Version;
    QString History;
    QString PublishBookName;
    QString Publisher;
    QString City;
    QString Year;
    QString Isbn;
    QString CustomInfo;
    // Cut to kFb2PersonWidths; Authors and DocumentAuthors carry the library ids.
    QList<Person> Translators;
    QList<Person> Authors;
    QList<Person> DocumentAuthors;

private:
    void LoadFromDatabase(fb::Database &Database, fb::Transaction &Transaction, int BookId);
    QString HeaderText(const QString &DocumentId) const;
    QString OutputName() const;
    bool SaveAndZip(const QByteArray &Contents, const QString &Name);
};

// The text with '"', '&', '<' and '>' replaced by their entities (the apostrophe stays).
QString XmlEscape(const QString &Text);
