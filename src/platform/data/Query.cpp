/*
 * Runs one statement, whose text is built from lines, with the kept parameter values bound, and
 * holds the first row it gives for field lookups. execute clears the last row first and starts the
 * shared transaction when it is idle. With auto-commit on, it hands the run to commitAfter. The
 * new row is stored only once the run and any commit have both returned.
 */
#include "platform/data/Query.h"

#include "platform/data/AutoCommit.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace data {

Query::Query(fb::Database &database, fb::Transaction &transaction)
    : m_database(database), m_transaction(transaction)
{
}

void Query::setSql(const QStringList &lines)
{
    m_lines = lines;
}

QString Query::sql() const
{
    return m_lines.join(QLatin1Char('\n'));
}

void Query::setParam(const QString &name, const QVariant &value)
{
    m_params.set(name, value);
}

QVariant Query::param(const QString &name) const
{
    return m_params.value(name);
}

void Query::clearParams()
{
    m_params.clear();
}

qint64 Query::execute()
{
    // Cleared before anything can throw, so a failed run leaves hasRow false rather than showing
    // the previous row.
    m_fieldNames.clear();
    m_row.clear();
    const QString text = sql();
    if (text.trimmed().isEmpty())
        throw fb::Error(QStringLiteral("The query has no statement to run"));
    // Its negation tells commitAfter that the transaction was already active before this run.
    const bool startedHere = !m_transaction.isActive();
    if (startedHere)
        m_transaction.start();

    qint64 result = 0;
    // Collected in locals and moved into the members only at the end, so a run that fails partway
    // never leaves half a row behind.
    QStringList names;
    QList<QVariant> row;
    // Prepared for each run: the text may have changed, and a statement prepared before the
    // connection was last opened would no longer be valid.
    const auto run = [&] {
        fb::Statement statement(m_database, m_transaction, text);
        m_params.bindTo(statement);
        if (statement.columnCount() == 0) {
            result = statement.execute();
            return;
        }
        statement.open();
        // Only the first row is fetched; any further rows the statement would give are never read.
        if (statement.fetch()) {
            for (int i = 0; i < statement.columnCount(); ++i) {
                names.append(statement.columnName(i));
                row.append(statement.value(i));
            }
            result = 1;
        }
        statement.close();
    };
    if (m_autoCommit)
        commitAfter(m_transaction, !startedHere, run);
    else
        run();
    m_fieldNames = names;
    m_row = row;
    return result;
}

QVariant Query::field(const QString &name) const
{
    if (m_row.isEmpty())
        throw fb::Error(QStringLiteral("The query gave no row to read %1 from").arg(name));
    // A linear search: when two columns share a name, the first one wins.
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return m_row[i];
    throw fb::Error(QStringLiteral("The query's row has no field %1").arg(name));
}

} // namespace data
