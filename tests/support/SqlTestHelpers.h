#pragma once
// Short ways to run SQL in the database tests; each call runs in a transaction of its own that
// commits.
#include "platform/fb/Database.h"

#include <QVariantMap>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Runs a statement; params bind by name, an invalid QVariant binds NULL.
void runSql(fb::Database &db, const QString &sql, const QVariantMap &params = {});
// The first column of the first row (an EXECUTE PROCEDURE's output too); invalid when none.
QVariant scalar(fb::Database &db, const QString &sql, const QVariantMap &params = {});
// The raw bytes of the first column of the first row (a BLOB or a string); empty when none.
QByteArray scalarBytes(fb::Database &db, const QString &sql, const QVariantMap &params = {});
// Every row as one line, its values joined by "|", NULL shown as "<null>".
Lines lines(fb::Database &db, const QString &sql, const QVariantMap &params = {});
qint64 rowCount(fb::Database &db, const QString &table);
// The current value of a generator.
qint64 generatorValue(fb::Database &db, const QString &generator);
