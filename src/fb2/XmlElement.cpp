/*
 * Answers lookups on the kept element tree: attribute names without prefix, an element's text as a
 * slice of the shared store, and children, child paths and descendants by local name. The
 * recursive searches take each element before its children, which gives document order.
 */
#include "fb2/XmlElement.h"

#include "platform/text/Trim.h"

#include <QList>

namespace fb2 {

QStringView XmlAttribute::localName() const
{
    // With no colon indexOf gives -1, so mid(0) keeps the whole name; for "l:href" the colon at 1
    // leaves "href".
    const qsizetype colon = name.indexOf(u':');
    return QStringView(name).mid(colon + 1);
}

QByteArrayView XmlElement::textUtf8() const
{
    // A missing store or a reversed range yields an empty view rather than a slice outside the
    // text.
    if (!textStore || textEnd < textBegin)
        return {};
    return QByteArrayView(*textStore).sliced(textBegin, textEnd - textBegin);
}

QString XmlElement::text() const
{
    return text::trim(QString::fromUtf8(textUtf8()));
}

const XmlAttribute *XmlElement::attribute(QStringView localName) const
{
    for (const XmlAttribute &candidate : attributes)
        if (candidate.localName() == localName)
            return &candidate;
    return nullptr;
}

const XmlElement *XmlElement::firstChild(QByteArrayView name) const
{
    for (const auto &child : children)
        if (child->localName == name)
            return child.get();
    return nullptr;
}

std::vector<const XmlElement *> XmlElement::select(QByteArrayView path) const
{
    std::vector<const XmlElement *> level{this};
    // Each step replaces the level with every matching child of the elements in it: for "a/b",
    // first every child "a", then every "b" under any of them.
    for (const QByteArray &step : path.toByteArray().split('/')) {
        std::vector<const XmlElement *> next;
        for (const XmlElement *element : level)
            for (const auto &child : element->children)
                if (child->localName == step)
                    next.push_back(child.get());
        level = std::move(next);
    }
    return level;
}

const XmlElement *XmlElement::findFirst(QByteArrayView name) const
{
    if (localName == name)
        return this;
    for (const auto &child : children)
        if (const XmlElement *found = child->findFirst(name))
            return found;
    return nullptr;
}

void XmlElement::findAll(QByteArrayView name, std::vector<const XmlElement *> &found) const
{
    if (localName == name)
        found.push_back(this);
    for (const auto &child : children)
        child->findAll(name, found);
}

} // namespace fb2
