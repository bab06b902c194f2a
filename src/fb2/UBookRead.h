#pragma once
// The description of one FB2 file, read into plain fields, a list of genre codes and three person
// tables, with the cover picture's base64 text. Nothing is written back to the file.
#include "fb2/Person.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

class AuthorSynonyms;
namespace fb {
class Database;
class Transaction;
}
namespace fb2 {
class XmlElement;
}

class Tbook
{
public:
    static constexpr int StatusParsed = 0;
    // The file cannot be read or is not well-formed XML.
    static constexpr int StatusXmlError = 2;
    // Reading the elements failed (in practice the library's synonym search).
    static constexpr int StatusElementError = 3;

    // With a library connection and an active transaction on it, the authors are replaced by the
    // library's canonical authors where it lists them as synonyms; without one they stay as read.
    explicit Tbook(const QString &fileName, fb::Database *library = nullptr,
                   fb::Transaction *transaction = nullptr);
    // The same search through statements that the caller keeps prepared for many books.
    Tbook(const QString &fileName, AuthorSynonyms &synonyms);
    ~Tbook();
    Tbook(const Tbook &) = delete;
    Tbook &operator=(const Tbook &) = delete;

    // Reads the file once and sets Status, LastError, ParseErrorReason and Parsed; raises nothing
    // for bad input. On an XML error no field is touched; on an element error what was read
    // before it stays. A lost library connection during the synonym lookup is no fault of the
    // file: it leaves as the fb::Error it is (fb::isConnectionLost).
    void Parse();
    // For a book parsed without the library: replaces the authors by the library's canonical
    // authors where it lists them as synonyms, as Parse does when it has the library. A database
    // error makes the book an element error (Status 3) at the authors' path; a lost connection
    // leaves as the fb::Error it is.
    void ReplaceSynonyms(AuthorSynonyms &synonyms);

    // The date a description's date value stands for, or an invalid date. Year first
    // (2003-05-01) or day first (01.05.2003) with "-", "/", "." or "\" between the parts, a
    // two-digit year falling within fifty years of today; a plain number counts days from
    // 30 December 1899.
    static QDate NormalizeDate(const QString &text);

    QString LastError;
    // The parser's reason, whole (it ends with a line break); empty after an element error.
    QString ParseErrorReason;
    int Status = StatusParsed;
    // The path or element name of the step being read, named in the element-error text.
    QString CurrentTag;
    QStringList Genres;
    bool Parsed = false;
    QString BookTitle;
    QString Annotation;
    QString Keywords;
    QDate DateValue;
    QString DateText;
    // The base64 text of the cover's binary element, line breaks included.
    QString CoverData;
    // The cover image's reference without its leading "#".
    QString CoverHref;
    QString Lang;
    QString SrcLang;
    QString SequenceName;
    QString SequenceNumber;
    QString ProgramUsed;
    QDate DocDateValue;
    QString DocDateText;
    QString SrcUrl;
    QString SrcOcr;
    QString Version;
    QString History;
    QString PublishBookName;
    QString Publisher;
    QString DocumentId;
    QString City;
    QString Year;
    QString Isbn;
    QString CustomInfo;
    QString FileName;
    // Cut to kFb2PersonWidths. Authors keep file order; the other two are sorted by name.
    QList<Person> Translators;
    QList<Person> Authors;
    QList<Person> DocumentAuthors;

private:
    void readElements(const fb2::XmlElement &root);
    void replaceSynonyms(AuthorSynonyms &synonyms);
    // Called in the handler of a failed element read: a lost library connection is raised again
    // (no fault of the file); anything else makes the book an element error at the tag.
    void failElement(const std::exception &error, const QString &tag);

    fb::Database *m_library = nullptr;
    fb::Transaction *m_transaction = nullptr;
    AuthorSynonyms *m_synonyms = nullptr;
};
