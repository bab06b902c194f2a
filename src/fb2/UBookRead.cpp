/*
 * Fills a Tbook from an FB2 file. Parse runs scanFb2File, which keeps only the description and the
 * few elements read here, then reads the fields from that tree with readElements. A scan failure
 * sets StatusXmlError. An exception while reading sets StatusElementError, naming the path in
 * CurrentTag that was being read. Authors are replaced by their canonical library authors through
 * an AuthorSynonyms passed in, or through one built for this book from the library and the
 * transaction. With neither, the authors are left as written; ReplaceSynonyms can run the
 * replacement later. A lost library connection is not blamed on the file and goes on to the
 * caller.
 */
#include "fb2/UBookRead.h"

#include "platform/fb/Error.h"

#include "fb2/AuthorSynonyms.h"
#include "fb2/Fb2Scan.h"

#include <algorithm>
#include <exception>

using fb2::XmlElement;

namespace {

// Gives null for an empty selection, so callers can pass the result straight to take or readDate.
const XmlElement *firstOf(const std::vector<const XmlElement *> &elements)
{
    return elements.empty() ? nullptr : elements.front();
}

// A missing element leaves the field as it was.
void take(const XmlElement *element, QString &field)
{
    if (element)
        field = element->text();
}

// A person element adds one record when it has at least one of the six parts; each part is the
// text of the first child of its name.
void readPersons(const std::vector<const XmlElement *> &elements, QList<Person> &table)
{
    // Each entry maps an FB2 child name to its Person member; only the first child of each name is
    // read.
    static const struct
    {
        const char *element;
        QString Person::*column;
    } parts[] = {{"first-name", &Person::FirstName}, {"middle-name", &Person::MidName},
                 {"last-name", &Person::LastName},   {"nickname", &Person::NickName},
                 {"email", &Person::Email},          {"home-page", &Person::HomePage}};
    for (const XmlElement *element : elements) {
        Person person;
        bool hasPart = false;
        for (const auto &part : parts) {
            if (const XmlElement *child = element->firstChild(part.element)) {
                person.*part.column = child->text();
                hasPart = true;
            }
        }
        // Each name is cut to the FB2 column widths: a 45-character last name keeps 40.
        if (hasPart)
            table.append(person.cutTo(kFb2PersonWidths));
    }
}

// The value is the first attribute whatever its name (FB2 writes "value" there).
void readDate(const XmlElement *date, QDate &value, QString &text)
{
    // Unlike take, a missing date element clears both, giving a null QDate and empty text.
    value = QDate();
    text.clear();
    if (!date)
        return;
    if (!date->attributes.empty())
        value = Tbook::NormalizeDate(date->attributes.front().value);
    text = date->text();
}

// The first attribute's name tells which of the two attributes (by position) is the name and
// which the number; a number written first must be an integer.
void readSequence(const XmlElement *sequence, QString &name, QString &number)
{
    // A missing sequence leaves name and number untouched; both are cleared only when the element
    // exists.
    if (!sequence)
        return;
    name.clear();
    number.clear();
    const auto &attributes = sequence->attributes;
    if (attributes.empty())
        return;
    const QString second = attributes.size() > 1 ? attributes[1].value : QString();
    // name="X" number="3" and number="3" name="X" both give X and 3. number="3a" written first
    // gives X and no number. A differently named first attribute leaves both empty.
    if (attributes[0].name == u"name") {
        name = attributes[0].value;
        number = second;
    } else if (attributes[0].name == u"number") {
        name = second;
        bool isInteger = false;
        attributes[0].value.toInt(&isInteger);
        if (isInteger)
            number = attributes[0].value;
    }
}

} // namespace

// When both pointers are non-null, a per-book AuthorSynonyms is built during reading, preparing
// its statements for this book alone.
Tbook::Tbook(const QString &fileName, fb::Database *library, fb::Transaction *transaction)
    : FileName(fileName)
    , m_library(library)
    , m_transaction(transaction)
{
}

// One AuthorSynonyms shared by many books prepares its statements once; it must outlive every
// Parse of this book.
Tbook::Tbook(const QString &fileName, AuthorSynonyms &synonyms)
    : FileName(fileName)
    , m_synonyms(&synonyms)
{
}

Tbook::~Tbook() = default;

void Tbook::Parse()
{
    const fb2::Fb2Scan scan = fb2::scanFb2File(FileName);
    if (!scan.ok) {
        ParseErrorReason = scan.errorReason;
        LastError = scan.errorReason;
        // ParseErrorReason keeps the trailing line break that every scan failure ends with;
        // LastError drops it.
        if (LastError.endsWith(u'\n'))
            LastError.chop(1);
        Parsed = false;
        Status = StatusXmlError;
        return;
    }
    try {
        // readElements appends to the person and genre lists without clearing them first.
        readElements(*scan.root);
    } catch (const std::exception &e) {
        failElement(e, CurrentTag);
        return;
    }
    Parsed = true;
    LastError.clear();
    Status = StatusParsed;
}

void Tbook::ReplaceSynonyms(AuthorSynonyms &synonyms)
{
    try {
        replaceSynonyms(synonyms);
    } catch (const std::exception &e) {
        failElement(e, QStringLiteral("description/title-info/author"));
    }
}

void Tbook::failElement(const std::exception &error, const QString &tag)
{
    // A synonym lookup that lost the library connection says nothing about the file.
    if (fb::isConnectionLost(error))
        throw;
    Parsed = false;
    CurrentTag = tag;
    LastError = QStringLiteral("Error parsing: tag <%1>").arg(CurrentTag);
    Status = StatusElementError;
}

void Tbook::replaceSynonyms(AuthorSynonyms &synonyms)
{
    // The canonical author's names come from library columns, so they are cut to the FB2 widths
    // again.
    for (Person &author : Authors) {
        synonyms.FindSynonym(author);
        author = author.cutTo(kFb2PersonWidths);
    }
}

void Tbook::readElements(const XmlElement &root)
{
    // Each lookup records its path in CurrentTag before selecting, so an exception thrown while
    // reading names that element.
    const auto belowRoot = [&](const char *path) {
        CurrentTag = QString::fromLatin1(path);
        return root.select(path);
    };
    const auto firstBelowRoot = [&](const char *path) { return firstOf(belowRoot(path)); };
    // These names are found anywhere in the tree, matching the first-of-each-name elements the
    // scanner keeps.
    const auto firstAnywhere = [&](const char *name) {
        CurrentTag = QString::fromLatin1(name);
        return root.findFirst(name);
    };

    // Authors are read and given their synonyms first; unlike translators and document authors,
    // they keep their order in the file.
    readPersons(belowRoot("description/title-info/author"), Authors);
    if (m_synonyms) {
        replaceSynonyms(*m_synonyms);
    } else if (m_library && m_transaction) {
        AuthorSynonyms synonyms(*m_library, *m_transaction);
        replaceSynonyms(synonyms);
    }
    for (const XmlElement *genre : belowRoot("description/title-info/genre"))
        Genres.append(genre->text());
    take(firstAnywhere("book-title"), BookTitle);
    take(firstAnywhere("annotation"), Annotation);
    take(firstAnywhere("keywords"), Keywords);
    readDate(firstBelowRoot("description/title-info/date"), DateValue, DateText);
    take(firstAnywhere("lang"), Lang);
    take(firstAnywhere("src-lang"), SrcLang);
    readPersons(belowRoot("description/title-info/translator"), Translators);
    std::stable_sort(Translators.begin(), Translators.end(), personLessByName);
    readSequence(firstAnywhere("sequence"), SequenceName, SequenceNumber);
    readPersons(belowRoot("description/document-info/author"), DocumentAuthors);
    std::stable_sort(DocumentAuthors.begin(), DocumentAuthors.end(), personLessByName);
    take(firstBelowRoot("description/document-info/program-used"), ProgramUsed);
    take(firstBelowRoot("description/document-info/id"), DocumentId);
    take(firstBelowRoot("description/document-info/history"), History);
    readDate(firstBelowRoot("description/document-info/date"), DocDateValue, DocDateText);
    take(firstBelowRoot("description/document-info/src-url"), SrcUrl);
    take(firstBelowRoot("description/document-info/src-ocr"), SrcOcr);
    take(firstBelowRoot("description/document-info/version"), Version);
    take(firstBelowRoot("description/publish-info/book-name"), PublishBookName);
    take(firstBelowRoot("description/publish-info/publisher"), Publisher);
    take(firstBelowRoot("description/publish-info/city"), City);
    take(firstBelowRoot("description/publish-info/year"), Year);
    take(firstBelowRoot("description/publish-info/isbn"), Isbn);
    take(firstBelowRoot("description/custom-info"), CustomInfo);

    // The image names its picture by its XLink href, whatever prefix the file gave it and
    // wherever it stands among the image's attributes.
    if (const XmlElement *image = firstBelowRoot("description/title-info/coverpage/image");
        image && image->attribute(u"href")) {
        // A local reference such as "#cover.jpg" becomes "cover.jpg", the form that a binary's id
        // is compared with.
        CoverHref = image->attribute(u"href")->value;
        if (CoverHref.startsWith(u'#'))
            CoverHref.remove(0, 1);
    }
    // Every binary is looked at, so the last one carrying the cover's id wins. An image without
    // a reference has no picture, even when some binary has an empty id.
    if (!CoverHref.isEmpty()) {
        // Binaries are collected wherever the scanner placed them under the document element.
        std::vector<const XmlElement *> binaries;
        root.findAll("binary", binaries);
        for (const XmlElement *binary : binaries)
            for (const auto &attribute : binary->attributes)
                if (attribute.name == u"id" && attribute.value == CoverHref)
                    CoverData = binary->text();
    }
}
