#include "database/NotesMarkup.h"

#include <QRegularExpression>

namespace {

// A tag as typed: "<", an optional "/", the name, the attributes, an optional "/", ">".
const QRegularExpression TagPattern(QStringLiteral(R"(<(/?)([A-Za-z][A-Za-z0-9]*)([^<>]*)>)"));
// A named or numeric character reference.
const QRegularExpression ReferencePattern(QStringLiteral(R"(^&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});)"));
// The one attribute kept: a colour by name or as #rgb / #rrggbb.
const QRegularExpression ColorPattern(
    QStringLiteral(R"(\bcolor\s*=\s*["']?(#[0-9A-Fa-f]{6}|#[0-9A-Fa-f]{3}|[A-Za-z]{1,20})["']?)"),
    QRegularExpression::CaseInsensitiveOption);

// Text between tags: markup characters escaped, character references kept.
QString plainText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'&' && !ReferencePattern.match(text.mid(i)).hasMatch())
            out += QStringLiteral("&amp;");
        else
            out += c;
    }
    return out;
}

bool isEmptyElement(const QString &tag)
{
    return tag == u"br";
}

} // namespace

const QStringList &AllowedNoteTags()
{
    static const QStringList tags{"b", "i", "u", "s", "em", "strong", "sub", "sup", "br", "p", "font"};
    return tags;
}

QString NoteMarkup(const QString &text)
{
    QString out;
    QStringList open; // the allowed tags opened and not yet closed, innermost last
    qsizetype done = 0;
    auto tags = TagPattern.globalMatch(text);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        out += plainText(QStringView(text).mid(done, tag.capturedStart() - done));
        done = tag.capturedEnd();
        const QString name = tag.captured(2).toLower();
        if (!AllowedNoteTags().contains(name))
            continue;
        if (isEmptyElement(name)) {
            out += QStringLiteral("<br>");
        } else if (tag.captured(1).isEmpty()) {
            QString attributes;
            if (name == u"font") {
                const QRegularExpressionMatch color = ColorPattern.match(tag.captured(3));
                if (color.hasMatch())
                    attributes = QStringLiteral(" color=\"%1\"").arg(color.captured(1));
            }
            out += u'<' + name + attributes + u'>';
            open.append(name);
        } else if (const qsizetype at = open.lastIndexOf(name); at >= 0) {
            // Closing an outer tag closes the ones opened inside it, as a browser would.
            while (open.size() > at)
                out += QStringLiteral("</") + open.takeLast() + u'>';
        }
    }
    out += plainText(QStringView(text).mid(done));
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + u'>';
    return out;
}
