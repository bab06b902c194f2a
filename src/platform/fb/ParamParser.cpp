/*
 * Rewrites named parameters into positional markers in one pass. Quoted text and comments are
 * copied unchanged through skipQuotedOrComment. A ':' or '?' followed by a name becomes '?' and
 * records the name in upper case.
 */
#include "platform/fb/ParamParser_p.h"

#include "platform/fb/Error.h"
#include "platform/fb/SqlText_p.h"

namespace fb::detail {
namespace {

// Names start with an ASCII letter or underscore only.
bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNamePart(QChar c)
{
    // Digits and '$' are allowed after the first character, so ':ab1$x' names AB1$X.
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

} // namespace

ParsedSql parseParams(const QString &sql)
{
    ParsedSql parsed;
    parsed.sql.reserve(sql.size());
    const qsizetype size = sql.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype skipped = skipQuotedOrComment(sql, pos);
        if (skipped != pos) {
            parsed.sql += QStringView(sql).mid(pos, skipped - pos);
            pos = skipped;
            continue;
        }
        const QChar c = sql.at(pos);
        const bool marker = c == u':' || c == u'?';
        // A ':' not followed by a name start, as in ':=' or ':1', is copied as plain text.
        if (marker && pos + 1 < size && isNameStart(sql.at(pos + 1))) {
            qsizetype end = pos + 2;
            while (end < size && isNamePart(sql.at(end)))
                ++end;
            parsed.names.append(sql.mid(pos + 1, end - pos - 1).toUpper());
            parsed.sql += u'?';
            pos = end;
            continue;
        }
        // The reported position is 1-based.
        if (c == u'?')
            throw Error(QStringLiteral("A parameter without a name at position %1 of the SQL text; "
                                       "write :NAME or ?NAME")
                            .arg(pos + 1));
        parsed.sql += c;
        ++pos;
    }
    return parsed;
}

} // namespace fb::detail
