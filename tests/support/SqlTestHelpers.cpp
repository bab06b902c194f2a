/*
 * Provides one-call SQL helpers for tests. Each call starts its own transaction, prepares the
 * statement, binds the map's entries by name, and commits. query() is the shared path for
 * statements that return rows: a read callback takes what it needs from the open cursor. rowCount
 * and generatorValue build their SQL around scalar.
 */
#include "support/SqlTestHelpers.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace {

void bindAll(fb::Statement &statement, const QVariantMap &params)
{
    // Binding is by key, so the map's sorted iteration order does not matter.
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setValue(it.key(), it.value());
}

std::string lineOf(const fb::Statement &statement)
{
    QStringList values;
    for (int i = 0; i < statement.columnCount(); ++i)
        values << (statement.isNull(i) ? QStringLiteral("<null>") : statement.value(i).toString());
    return values.join(u'|').toStdString();
}

// Runs the query in a transaction of its own and gives its open statement to read, whose result
// it returns.
template <class Read>
auto query(fb::Database &db, const QString &sql, const QVariantMap &params, Read read)
{
    fb::Transaction transaction(db);
    transaction.start();
    fb::Statement statement(db, transaction, sql);
    bindAll(statement, params);
    statement.open();
    // read runs while the cursor is open, before close and commit.
    auto result = read(statement);
    statement.close();
    transaction.commit();
    return result;
}

} // namespace

void runSql(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    fb::Transaction transaction(db);
    transaction.start();
    fb::Statement statement(db, transaction, sql);
    bindAll(statement, params);
    statement.execute();
    transaction.commit();
}

QVariant scalar(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    // Only the first row is fetched; any other rows are left unread when the statement closes.
    return query(db, sql, params,
                 [](fb::Statement &statement) { return statement.fetch() ? statement.value(0) : QVariant(); });
}

QByteArray scalarBytes(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    return query(db, sql, params,
                 [](fb::Statement &statement) { return statement.fetch() ? statement.bytes(0) : QByteArray(); });
}

Lines lines(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    return query(db, sql, params, [](fb::Statement &statement) {
        Lines result;
        while (statement.fetch())
            result.push_back(lineOf(statement));
        return result;
    });
}

qint64 rowCount(fb::Database &db, const QString &table)
{
    // The table name is spliced into the SQL as written, for example "SELECT COUNT(*) FROM BOOKS".
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

qint64 generatorValue(fb::Database &db, const QString &generator)
{
    // GEN_ID with a step of 0 reads the generator without advancing it, and RDB$DATABASE has
    // exactly one row, so the query returns one value.
    return scalar(db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator))
        .toLongLong();
}
