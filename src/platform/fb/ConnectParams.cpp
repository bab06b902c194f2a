/*
 * Tells a server string from a local path by the text before the first colon, without touching the
 * file system.
 */
#include "platform/fb/ConnectParams.h"

#include <QRegularExpression>

namespace fb {

bool ConnectParams::isServer() const
{
    const qsizetype colon = database.indexOf(u':');
    if (colon <= 0)
        return false;
    static const QRegularExpression host(QStringLiteral("^[^/\\\\]+(/\\d+)?$"));
    return host.match(database.left(colon)).hasMatch();
}

} // namespace fb
