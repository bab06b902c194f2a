// Changes to a dataset's rows: they reach the database through the update statements, and the
// buffer takes them only once the database has.
#include "platform/data/AutoCommit.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace data {
namespace {

// Marks a parameter that takes the row's value from before the edit: ":OLD_USERID" reads the field
// USERID of the old row.
const QLatin1String kOldPrefix("OLD_");

// A prepared statement kept for the next row holds no result set; a failure to close it has no one
// to tell (the next open closes it anew).
void closeQuietly(fb::Statement &statement) noexcept
{
    try {
        statement.close();
    } catch (const fb::Error &) {
    }
}

bool isEditing(DataSet::State state)
{
    return state == DataSet::State::Edit || state == DataSet::State::Insert;
}

} // namespace

void DataSet::setGenerator(const QString &generator, const QString &keyField)
{
    // The name becomes part of a statement's text, so only a plain identifier is taken.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // An empty name passes the check and turns key drawing off, since append() draws a key only
    // when the name is not empty.
    if (!generator.isEmpty() && !identifier.match(generator).hasMatch())
        throw fb::Error(QStringLiteral("\"%1\" is not a generator name").arg(generator));
    m_generator = generator;
    m_generatorField = keyField;
    // Cached statements are keyed by their text, so the one built from the previous generator name
    // is dropped here.
    m_prepared.clear();
}

void DataSet::setUpdateSql(const UpdateSql &statements)
{
    m_updateSql = statements;
    // The cached change and refresh statements were built from the previous texts and are dropped
    // with them.
    m_prepared.clear();
}

fb::Statement &DataSet::prepared(const QString &sql) const
{
    // operator[] adds an empty entry for a text not seen yet, and the check below then prepares
    // it.
    PreparedStatement &entry = m_prepared[sql];
    const quint64 connection = m_database->connectionSerial();
    // A statement prepared on an earlier connection (its serial differs) is discarded and prepared
    // again; reset() runs first, so the old statement is let go before the new one is made.
    if (!entry.statement || entry.connection != connection) {
        entry.statement.reset();
        entry.statement = std::make_unique<fb::Statement>(*m_database, *m_transaction, sql);
        entry.connection = connection;
    }
    return *entry.statement;
}

qint64 DataSet::drawKey() const
{
    fb::Statement &statement = prepared(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(m_generator));
    // The guard closes the result set on every exit, also when fetch() or value() throws, so the
    // cached statement can be opened again for the next row.
    const auto done = qScopeGuard([&statement] { closeQuietly(statement); });
    statement.open();
    statement.fetch();
    return statement.value(0).toLongLong();
}

void DataSet::edit()
{
    requireOpen();
    // A second edit() keeps the pending changes instead of copying the buffer row over them.
    if (isEditing(m_state))
        return;
    if (m_current < 0)
        throw fb::Error(QStringLiteral("There is no row to edit"));
    // Edits go to a copy; the buffer row stays as it was until post() succeeds, so cancel() only
    // has to drop the copy.
    m_editRow = m_rows[size_t(m_current)];
    m_state = State::Edit;
}

void DataSet::append()
{
    requireOpen();
    postIfEditing();
    // The new row goes after the last one, so every row must be in first.
    fetchAll();
    // One NULL per statement column; calculated fields have no slot in a stored row.
    Row row(m_columns.size());
    if (!m_generator.isEmpty()) {
        const int key = fieldIndex(m_generatorField);
        // An index at or past the statement's columns is a calculated field, which cannot hold a
        // drawn key.
        if (key < 0 || key >= m_columns.size())
            throw fb::Error(QStringLiteral("The dataset has no key field %1").arg(m_generatorField));
        // The key is drawn before the row is added, so a failed draw leaves the buffer and the
        // state unchanged.
        row[key] = drawKey();
    }
    m_rows.push_back(row);
    m_editRow = row;
    m_state = State::Insert;
    m_current = recordCount() - 1;
    m_bof = m_eof = false;
    emit rowInserted(m_current);
    emit currentRowChanged();
}

void DataSet::setField(const QString &name, const QVariant &value)
{
    if (!isEditing(m_state))
        throw fb::Error(QStringLiteral("The dataset is not being edited: %1 cannot be set").arg(name));
    const int index = fieldIndex(name);
    if (index < 0)
        throw fb::Error(QStringLiteral("The dataset has no field %1").arg(name));
    if (index >= m_columns.size())
        throw fb::Error(QStringLiteral("The calculated field %1 cannot be set").arg(name));
    // Only a QString counts as empty text; an empty QByteArray, or a NULL, is stored as it comes.
    const bool emptyText = value.metaType() == QMetaType::fromType<QString>()
                           && value.toString().isEmpty();
    m_editRow[index] = m_emptyStringsAsNull && emptyText ? QVariant() : value;
    emit rowChanged(m_current);
}

void DataSet::bindRow(fb::Statement &statement, const Row &row, const Row &old) const
{
    for (const QString &name : statement.paramNames()) {
        const Row *source = &row;
        int index = -1;
        // ":OLD_USERID" binds USERID from the old row; when the dataset has no field USERID, the
        // whole name OLD_USERID is looked up in the edited row instead.
        if (name.startsWith(kOldPrefix)) {
            index = fieldIndex(name.mid(kOldPrefix.size()));
            source = &old;
        }
        if (index < 0 || index >= m_columns.size()) {
            index = fieldIndex(name);
            source = &row;
        }
        if (index < 0 || index >= m_columns.size())
            throw fb::Error(QStringLiteral("The parameter %1 names no field of the dataset").arg(name));
        statement.setValue(name, resolve((*source)[index]));
    }
}

DataSet::Row DataSet::withBlobsRead(Row row) const
{
    // A BLOB the update statement writes back is a new BLOB; the old one it referred to may be
    // gone once the old record version is.
    for (QVariant &value : row)
        value = resolve(value);
    return row;
}

void DataSet::runChange(const QString &sql, const Row &row, const Row &old)
{
    if (!m_transaction->isActive())
        m_transaction->start();
    const auto run = [&] {
        fb::Statement &statement = prepared(sql);
        bindRow(statement, row, old);
        statement.execute();
    };
    if (m_autoCommit)
        commitAfter(*m_transaction, true, run);
    else
        run();
}

void DataSet::post()
{
    if (!isEditing(m_state))
        return;
    const bool inserting = m_state == State::Insert;
    const QString &sql = inserting ? m_updateSql.insert : m_updateSql.update;
    if (sql.trimmed().isEmpty())
        throw fb::Error(inserting ? QStringLiteral("The dataset has no insert statement")
                                  : QStringLiteral("The dataset has no update statement"));
    // BLOBs are read once here, so the values bound to the statement are the same ones the buffer
    // keeps afterwards.
    const Row row = withBlobsRead(m_editRow);
    // An inserted row has no earlier values, so every OLD_ parameter of the insert statement is
    // NULL.
    const Row old = inserting ? Row(m_columns.size()) : m_rows[size_t(m_current)];
    // When this throws, nothing below runs: the buffer row, the edit copy and the Edit or Insert
    // state all stay as they were.
    runChange(sql, row, old);

    m_rows[size_t(m_current)] = row;
    m_editRow.clear();
    m_state = State::Browse;
    const auto tell = [this] {
        emit rowChanged(m_current);
        emit currentRowChanged();
    };
    // By now the state is Browse, so a failed refresh reaches the caller as an error although the
    // post itself took place.
    try {
        refreshRow(m_current);
    } catch (...) {
        // The change is in the database and the buffer; only the reading back failed.
        tell();
        throw;
    }
    tell();
}

void DataSet::refreshRow(int index)
{
    if (m_updateSql.refresh.trimmed().isEmpty())
        return;
    // The posted row is bound as both the new and the old values, so an OLD_ parameter also finds
    // a row whose key was changed.
    Row &row = m_rows[size_t(index)];
    fb::Statement &statement = prepared(m_updateSql.refresh);
    const auto done = qScopeGuard([&statement] { closeQuietly(statement); });
    bindRow(statement, row, row);
    statement.open();
    // When the refresh finds no row, the buffer keeps the values as posted.
    if (!statement.fetch())
        return;
    const Row fresh = readRow(statement);
    for (int i = 0; i < fresh.size(); ++i) {
        // Columns are matched by name, so the refresh may return any subset of the fields in any
        // order; names the dataset lacks and calculated fields are skipped.
        const int target = fieldIndex(statement.columnName(i));
        if (target >= 0 && target < m_columns.size())
            row[target] = fresh[i];
    }
}

void DataSet::cancel()
{
    // The buffer row was never changed, so dropping the copy restores it; rowChanged lets views
    // repaint the values they showed from the copy.
    if (m_state == State::Edit) {
        m_editRow.clear();
        m_state = State::Browse;
        emit rowChanged(m_current);
        emit currentRowChanged();
    } else if (m_state == State::Insert) {
        const int added = m_current;
        // The row to drop is the one append() added, which is the last row because append()
        // fetched every row first.
        m_rows.erase(m_rows.begin() + added);
        m_editRow.clear();
        m_state = State::Browse;
        // The row before the dropped one becomes current; with no rows left this is -1, and bof
        // and eof are both set.
        m_current = recordCount() - 1;
        m_bof = m_eof = m_rows.empty();
        emit rowRemoved(added);
        emit currentRowChanged();
    }
}

QString DataSet::writeField(int row, const QString &field, const QVariant &value)
{
    try {
        // Each step may throw fb::Error; the catch below cancels any edit that began, and the
        // message is returned instead of thrown.
        setRecNo(row + 1);
        edit();
        setField(field, value);
        post();
        return {};
    } catch (const fb::Error &e) {
        // A failure in setRecNo() or edit() may leave no edit to cancel.
        if (isEditing(m_state))
            cancel();
        return e.message();
    }
}

void DataSet::remove()
{
    requireOpen();
    // A new row that was never posted is not in the database, so deleting it is cancelling it.
    if (m_state == State::Insert)
        return cancel();
    // Pending edits of the current row are dropped, not posted, so the delete statement is bound
    // to the row as stored.
    cancel();
    if (m_current < 0)
        throw fb::Error(QStringLiteral("There is no row to delete"));
    if (m_updateSql.remove.trimmed().isEmpty())
        throw fb::Error(QStringLiteral("The dataset has no delete statement"));
    const Row row = m_rows[size_t(m_current)];
    runChange(m_updateSql.remove, row, row);

    const int removed = m_current;
    m_rows.erase(m_rows.begin() + removed);
    // Deleting the last fetched row makes the one before it current; with no rows left the index
    // is -1.
    m_current = qMin(removed, recordCount() - 1);
    emit rowRemoved(removed);
    // The row that takes the deleted one's place may not be fetched yet.
    if (ensureFetched(removed))
        m_current = removed;
    m_bof = m_eof = m_rows.empty();
    emit currentRowChanged();
}

} // namespace data
