#include "platform/fb/SqlText_p.h"

namespace fb::detail {

qsizetype skipQuotedOrComment(const QString &sql, qsizetype pos)
{
    const qsizetype size = sql.size();
    const QChar c = sql.at(pos);
    const QChar next = pos + 1 < size ? sql.at(pos + 1) : QChar();
    if (c == u'\'' || c == u'"') {
        // A doubled quote inside is the quote character itself: the scan just closes and reopens.
        const qsizetype close = sql.indexOf(c, pos + 1);
        return close < 0 ? size : close + 1;
    }
    if (c == u'-' && next == u'-') {
        const qsizetype end = sql.indexOf(u'\n', pos + 2);
        return end < 0 ? size : end + 1;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), pos + 2);
        return end < 0 ? size : end + 2;
    }
    return pos;
}

} // namespace fb::detail
