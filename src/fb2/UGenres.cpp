#include "fb2/UGenres.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <vector>

namespace {

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
struct ContextFree
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

bool named(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

// The element children of a node with the name, in document order (namespaces are ignored).
std::vector<const xmlNode *> children(const xmlNode *parent, const char *name)
{
    std::vector<const xmlNode *> found;
    for (const xmlNode *child = parent->children; child; child = child->next)
        if (named(child, name))
            found.push_back(child);
    return found;
}

QString attributeText(const xmlAttr *attribute)
{
    xmlChar *text = xmlNodeListGetString(attribute->doc, attribute->children, 1);
    const QString value = fromXml(text);
    xmlFree(text);
    return value;
}

// The value of the attribute with the name; empty when there is none.
QString attribute(const xmlNode *element, const char *name)
{
    for (const xmlAttr *a = element->properties; a; a = a->next)
        if (xmlStrEqual(a->name, BAD_CAST name))
            return attributeText(a);
    return {};
}

// The code of a genre or subgenre element: its first attribute, whatever its name. False when
// the element has no attribute or a blank first one: the library's code columns pad with
// blanks, so a blank code names nothing there.
bool code(const xmlNode *element, QString &value)
{
    if (!element->properties)
        return false;
    value = attributeText(element->properties);
    return !value.trimmed().isEmpty();
}

struct Titles
{
    QString russian;
    QString english;
};

// The title reader: an attribute valued "ru" or "en" names the language of the element's
// attribute `titleName`; the last description of a language wins.
void readTitles(const xmlNode *parent, const char *descriptionName, const char *titleName, Titles &titles)
{
    for (const xmlNode *description : children(parent, descriptionName))
        for (const xmlAttr *a = description->properties; a; a = a->next) {
            const QString language = attributeText(a);
            if (language == QLatin1String("ru"))
                titles.russian = attribute(description, titleName);
            else if (language == QLatin1String("en"))
                titles.english = attribute(description, titleName);
        }
}

QString cut(const QString &text, int width)
{
    return text.left(width);
}

QString withoutLineBreak(QString reason)
{
    while (reason.endsWith(u'\n') || reason.endsWith(u'\r'))
        reason.chop(1);
    return reason;
}

} // namespace

void TGenres::Load(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        LastError = file.errorString();
        Status = ParseError;
        return;
    }
    const QByteArray bytes = file.readAll();
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(context.get(), bytes.constData(), int(bytes.size()),
                                                           nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR
                                                                                 | XML_PARSE_NOWARNING));
    const xmlError *error = xmlCtxtGetLastError(context.get());
    if (!doc || (error && error->level >= XML_ERR_ERROR)) {
        LastError = withoutLineBreak(error && error->message ? QString::fromUtf8(error->message)
                                                             : QStringLiteral("The file is not an XML document"));
        Status = ParseError;
        return;
    }
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!root)
        return;
    for (const xmlNode *genre : children(root, "genre")) {
        QString group;
        if (!code(genre, group)) {
            ++Skipped;
            continue;
        }
        Titles groupTitles;
        readTitles(genre, "root-descr", "genre-title", groupTitles);
        Groups.push_back({cut(group, 30), cut(groupTitles.russian, 30), cut(groupTitles.english, 30)});
        for (const xmlNode *subgenres : children(genre, "subgenres"))
            for (const xmlNode *subgenre : children(subgenres, "subgenre")) {
                QString genreId;
                if (!code(subgenre, genreId)) {
                    ++Skipped;
                    continue;
                }
                Titles titles;
                readTitles(subgenre, "genre-descr", "title", titles);
                for (const xmlNode *alternate : children(subgenre, "genre-alt"))
                    Alternates.push_back({cut(group, 30), cut(genreId, 25), cut(attribute(alternate, "value"), 30)});
                Genres.push_back({cut(group, 30), cut(genreId, 25), cut(titles.russian, 51), cut(titles.english, 50)});
            }
    }
}
