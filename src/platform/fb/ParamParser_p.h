#pragma once
// Named parameters in SQL text: ":NAME" and "?NAME" both name a parameter; the engine itself only
// knows positional "?" markers.
#include <QString>
#include <QStringList>

namespace fb::detail {

struct ParsedSql
{
    // The text with every named parameter replaced by "?".
    QString sql;
    // The upper-cased name of each "?" in order; a name used twice appears twice.
    QStringList names;
};

// Quoted text and comments are not scanned. A "?" without a name is refused with an fb::Error,
// since nothing could bind it by name. Every ":NAME" outside them is a parameter, so PSQL that
// refers to its own variables (an EXECUTE BLOCK body) goes through Database::executeImmediate.
ParsedSql parseParams(const QString &sql);

} // namespace fb::detail
