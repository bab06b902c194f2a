#pragma once
// The part of an XML document that the FB2 reader keeps: elements with their attributes, the
// children that were kept with them and the character data of their whole subtree.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

namespace fb2 {

struct XmlAttribute
{
    // As written in the file, prefix included ("l:href"), so that a test on the name "id" or
    // "name" does not also catch "xlink:id" or "xml:lang".
    QString name;
    QString value;

    // The name without its prefix ("href" for "l:href" and for "href").
    QStringView localName() const;
};

class XmlElement
{
public:
    // Without its prefix: FB2 files put their elements in a default namespace, and matching by
    // local name finds them whatever the file chose.
    QByteArray localName;
    // In the order written. Namespace declarations are no attributes.
    std::vector<XmlAttribute> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    // The character data of the element and all its descendants, in document order, as UTF-8:
    // the range [textBegin, textEnd) of the text that the whole document shares. The text of an
    // element and its subtree is one run of it, so every piece of text is kept once however deep
    // it is nested.
    std::shared_ptr<const QByteArray> textStore;
    qsizetype textBegin = 0;
    qsizetype textEnd = 0;

    QByteArrayView textUtf8() const;

    // The character data with blanks, line breaks and other control characters cut off at both
    // ends; the inner ones stay.
    QString text() const;
    const XmlElement *firstChild(QByteArrayView name) const;
    // The first attribute whose name without its prefix is `localName`; null when none.
    const XmlAttribute *attribute(QStringView localName) const;
    // The elements reached by a relative path of child names joined by "/", in document order.
    std::vector<const XmlElement *> select(QByteArrayView path) const;
    // The first element of the name in document order, this element included; null when none.
    const XmlElement *findFirst(QByteArrayView name) const;
    // Every element of the name in document order, this element included.
    void findAll(QByteArrayView name, std::vector<const XmlElement *> &found) const;
};

} // namespace fb2
