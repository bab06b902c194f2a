#include "fb2/Fb2Scan.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstring>

namespace fb2 {
namespace {

bool isName(const xmlChar *name, const char *expected)
{
    return std::strcmp(reinterpret_cast<const char *>(name), expected) == 0;
}

int searchedIndex(const xmlChar *name)
{
    for (int i = 0; i < int(std::size(kSearchedAnywhere)); ++i)
        if (isName(name, kSearchedAnywhere[i]))
            return i;
    return -1;
}

QString utf8(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// Without entity substitution the parser hands attribute values over with an ampersand written
// as "&#38;" and any other entity reference left as "&name;". The ampersand is put back; a
// reference adds nothing, as it does in element text.
QString attributeValue(const xmlChar *begin, const xmlChar *end)
{
    const QByteArray raw(reinterpret_cast<const char *>(begin), end - begin);
    if (!raw.contains('&'))
        return QString::fromUtf8(raw);
    QByteArray value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            value += raw[i];
        } else if (raw.mid(i, 5) == "&#38;") {
            value += '&';
            i += 4;
        } else {
            const qsizetype semicolon = raw.indexOf(';', i);
            i = semicolon < 0 ? raw.size() : semicolon;
        }
    }
    return QString::fromUtf8(value);
}

class Scanner
{
public:
    explicit Scanner(xmlParserCtxtPtr context)
        : m_context(context)
    {
        m_context->_private = this;
    }

    // The callbacks get the parser context. The parser may run a second context of its own over
    // an entity's replacement text to check it; what that one reports is not the document's text.
    static Scanner *from(void *context)
    {
        auto *parser = static_cast<xmlParserCtxtPtr>(context);
        auto *scanner = parser ? static_cast<Scanner *>(parser->_private) : nullptr;
        return scanner && scanner->m_context == parser ? scanner : nullptr;
    }

    void startElement(const xmlChar *localName, int attributeCount, const xmlChar **attributes)
    {
        const int depth = int(m_open.size());
        const int searched = searchedIndex(localName);
        noteCoverImage(localName, depth, attributeCount, attributes);

        Open open{nullptr, false, localName};
        if (depth == 0) {
            m_root = std::make_unique<XmlElement>();
            open.element = m_root.get();
            open.kept = searched >= 0 || isName(localName, "binary");
        } else if (m_open.back().kept) {
            open.element = addChild(*m_open.back().element);
            open.kept = true;
        } else if ((depth == 1 && isName(localName, "description"))
                   || (searched >= 0 && !m_seen[searched])
                   || (isName(localName, "binary") && mayBeCover(attributeCount, attributes))) {
            open.element = addChild(*m_root);
            open.kept = true;
        }
        if (searched >= 0)
            m_seen[searched] = true;
        if (open.element) {
            open.element->localName = reinterpret_cast<const char *>(localName);
            for (int i = 0; i < attributeCount; ++i) {
                const xmlChar **a = attributes + 5 * i;
                const QString name = a[1] ? utf8(a[1]) + u':' + utf8(a[0]) : utf8(a[0]);
                open.element->attributes.push_back({name, attributeValue(a[3], a[4])});
            }
        }
        if (open.kept) {
            ++m_keptOpen;
            open.element->textStore = m_text;
            open.element->textBegin = m_text->size();
        }
        m_open.push_back(open);
    }

    void endElement()
    {
        if (m_open.back().kept) {
            --m_keptOpen;
            m_open.back().element->textEnd = m_text->size();
        }
        m_open.pop_back();
    }

    // Text is kept only inside kept elements, and the kept elements are the innermost open ones:
    // what is appended while an element is open is exactly the text of its subtree.
    void characters(const xmlChar *text, int length)
    {
        if (m_keptOpen > 0)
            m_text->append(reinterpret_cast<const char *>(text), length);
    }

    void error(const xmlError *error)
    {
        if (error->level == XML_ERR_FATAL && m_fatal.isEmpty())
            m_fatal = describe(error);
        else if (error->level == XML_ERR_ERROR && m_error.isEmpty())
            m_error = describe(error);
    }

    QString failureReason() const
    {
        if (!m_fatal.isEmpty())
            return m_fatal;
        if (!m_error.isEmpty())
            return m_error;
        return QStringLiteral("The file is not well-formed XML\n");
    }

    std::unique_ptr<XmlElement> takeRoot() { return std::move(m_root); }

private:
    struct Open
    {
        XmlElement *element; // null when the element is not kept
        bool kept;           // kept with everything inside it
        const xmlChar *localName; // the parser's own copy, alive while the parse runs
    };

    static XmlElement *addChild(XmlElement &parent)
    {
        parent.children.push_back(std::make_unique<XmlElement>());
        return parent.children.back().get();
    }

    static QString describe(const xmlError *error)
    {
        return QStringLiteral("%1 (line %2, column %3)\n")
            .arg(QString::fromUtf8(error->message).trimmed())
            .arg(error->line)
            .arg(error->int2);
    }

    // The reader takes the cover's name from the first root/description/title-info/coverpage/image
    // in document order. Once that element has started, no later one can change the name, so the
    // binaries that follow are kept only when they carry it.
    void noteCoverImage(const xmlChar *localName, int depth, int attributeCount,
                        const xmlChar **attributes)
    {
        if (m_coverDecided || depth != 4 || !isName(localName, "image")
            || !isName(m_open[1].localName, "description")
            || !isName(m_open[2].localName, "title-info")
            || !isName(m_open[3].localName, "coverpage"))
            return;
        m_coverDecided = true;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar **a = attributes + 5 * i;
            if (!isName(a[0], "href"))
                continue;
            m_coverId = attributeValue(a[3], a[4]);
            if (m_coverId.startsWith(u'#'))
                m_coverId.remove(0, 1);
            break;
        }
    }

    bool mayBeCover(int attributeCount, const xmlChar **attributes) const
    {
        if (!m_coverDecided)
            return true;
        if (m_coverId.isEmpty())
            return false;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar **a = attributes + 5 * i;
            if (!a[1] && isName(a[0], "id") && attributeValue(a[3], a[4]) == m_coverId)
                return true;
        }
        return false;
    }

    xmlParserCtxtPtr m_context;
    std::unique_ptr<XmlElement> m_root;
    // The text of every kept element, each piece once, in document order.
    std::shared_ptr<QByteArray> m_text = std::make_shared<QByteArray>();
    std::vector<Open> m_open;
    std::ptrdiff_t m_keptOpen = 0; // the kept elements are always the innermost open ones
    bool m_seen[std::size(kSearchedAnywhere)] = {};
    bool m_coverDecided = false;
    QString m_coverId;
    QString m_fatal;
    QString m_error;
};

// The attributes come five pointers each: local name, prefix, namespace, value start, value end.
void onStartElement(void *context, const xmlChar *localName, const xmlChar *, const xmlChar *,
                    int, const xmlChar **, int attributeCount, int, const xmlChar **attributes)
{
    if (Scanner *scanner = Scanner::from(context))
        scanner->startElement(localName, attributeCount, attributes);
}

void onEndElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    if (Scanner *scanner = Scanner::from(context))
        scanner->endElement();
}

void onCharacters(void *context, const xmlChar *text, int length)
{
    if (Scanner *scanner = Scanner::from(context))
        scanner->characters(text, length);
}

void onError(void *context, xmlErrorPtr error)
{
    if (Scanner *scanner = Scanner::from(context))
        scanner->error(error);
}

// Entity references stay unexpanded: their text never reaches the document's text.
void onReference(void *, const xmlChar *) {}

// Nothing outside the file is ever read: no external subset, no external entity.
xmlParserInputPtr refuseEntity(void *, const xmlChar *, const xmlChar *)
{
    return nullptr;
}

xmlSAXHandler makeHandler()
{
    xmlSAXHandler handler{};
    // The SAX2 defaults keep the internal subset's declarations, so that the parser knows the
    // declared entities and does not call their references errors; the document's own content
    // goes to the callbacks below only.
    xmlSAXVersion(&handler, 2);
    handler.startElementNs = onStartElement;
    handler.endElementNs = onEndElement;
    handler.characters = onCharacters;
    handler.ignorableWhitespace = onCharacters;
    handler.cdataBlock = onCharacters;
    handler.reference = onReference;
    handler.resolveEntity = refuseEntity;
    handler.externalSubset = nullptr;
    handler.comment = nullptr;
    handler.processingInstruction = nullptr;
    handler.warning = nullptr;
    handler.error = nullptr;
    handler.fatalError = nullptr;
    handler.serror = onError;
    return handler;
}

struct ContextDeleter
{
    void operator()(xmlParserCtxtPtr context) const
    {
        if (context->myDoc)
            xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
    }
};

struct FileInput
{
    QFile file;
    bool failed;
};

int readBlock(void *context, char *buffer, int length)
{
    auto *input = static_cast<FileInput *>(context);
    const qint64 got = input->file.read(buffer, length);
    if (got < 0)
        input->failed = true;
    return int(got);
}

Fb2Scan failure(const QString &reason)
{
    Fb2Scan scan;
    scan.errorReason = reason;
    return scan;
}

} // namespace

Fb2Scan scanFb2File(const QString &path)
{
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    static xmlSAXHandler handler = makeHandler();

    FileInput input{QFile(path), false};
    if (!input.file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Cannot open the file: %1\n").arg(input.file.errorString()));

    // The parser pulls the file through the callback a block at a time and tells the encoding
    // by the first bytes and the declaration.
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context(xmlCreateIOParserCtxt(
        &handler, nullptr, readBlock, nullptr, &input, XML_CHAR_ENCODING_NONE));
    if (!context)
        return failure(QStringLiteral("The XML parser cannot start\n"));
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET);
    Scanner scanner(context.get());
    xmlParseDocument(context.get());

    if (input.failed)
        return failure(QStringLiteral("Cannot read the file: %1\n").arg(input.file.errorString()));
    Fb2Scan scan;
    scan.root = scanner.takeRoot();
    // A prefix that no xmlns declares leaves the document well-formed but not namespace-well-formed,
    // and every namespace-aware reader refuses it: so does the import.
    if (!context->wellFormed || !context->nsWellFormed || !scan.root) {
        scan.errorReason = scanner.failureReason();
        scan.root.reset();
        return scan;
    }
    scan.ok = true;
    return scan;
}

} // namespace fb2
