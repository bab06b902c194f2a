#pragma once
// A statement that is run rather than browsed: an INSERT, UPDATE or DELETE, an EXECUTE PROCEDURE
// whose output row is wanted, or a SELECT of one row. By default it commits itself after each
// run, as most of the program's change statements do.
#include "platform/data/Params.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fb {
class Database;
class Transaction;
}

namespace data {

class Query
{
public:
    // The database and the transaction must outlive the query.
    Query(fb::Database &database, fb::Transaction &transaction);

    // The statement as its lines, joined with line breaks. The text may be replaced before every
    // run; parameter values are kept across a replacement.
    void setSql(const QStringList &lines);
    QString sql() const;

    // ":NAME" in the statement, or "?NAME" for procedure calls; case-insensitive. A parameter
    // never set runs as NULL.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    bool autoCommit() const { return m_autoCommit; }
    void setAutoCommit(bool on) { m_autoCommit = on; }

    // Starts the transaction when it is not active, runs the statement and, with auto-commit,
    // commits. A transaction that this run started is ended by the commit; one that was already
    // active is committed retaining, so that the result sets other users have open in it
    // survive. When the run or the commit fails, the work is rolled back the same way and the
    // fb::Error goes on to the caller.
    // Returns the rows an INSERT, UPDATE or DELETE changed; for a statement that gives a row
    // (EXECUTE PROCEDURE, RETURNING, SELECT: its first row) 1 when it gave one, else 0.
    qint64 execute();

    // The row the last run gave, until the next run.
    bool hasRow() const { return !m_row.isEmpty(); }
    // Case-insensitive; NULL gives an invalid QVariant. An fb::Error when there is no row or no
    // such field.
    QVariant field(const QString &name) const;

private:
    fb::Database &m_database;
    fb::Transaction &m_transaction;
    QStringList m_lines;
    Params m_params;
    bool m_autoCommit = true;
    QStringList m_fieldNames;
    QList<QVariant> m_row;
};

} // namespace data
