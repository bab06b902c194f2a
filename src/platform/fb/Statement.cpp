/*
 * Wraps one prepared statement with named parameters and typed column reads. The constructor
 * rewrites names to '?', prepares the text in the given transaction and keeps its input and output
 * metadata. bind and the set calls store values by upper-cased name, and execute or open turns
 * them into an input message in parameter order. value, bytes and blobRef read from a single row
 * buffer, which each fetch overwrites. Cursors are tagged with the transaction's generation, so a
 * result set that outlived its transaction is refused rather than used.
 */
#include "platform/fb/Statement.h"

#include "platform/fb/Blob_p.h"
#include "platform/fb/Database.h"
#include "platform/fb/Engine_p.h"
#include "platform/fb/InputMessage_p.h"
#include "platform/fb/OutputRow_p.h"
#include "platform/fb/ParamParser_p.h"
#include "platform/fb/Transaction.h"

namespace fb {

using namespace Firebird;

// The transaction check compares addresses, so the transaction must belong to this very Database
// object.
Statement::Statement(Database &database, Transaction &transaction, const QString &sql)
    : m_database(database), m_transaction(transaction),
      m_input(std::make_unique<detail::InputMessage>())
{
    if (&transaction.database() != &database)
        throw Error(QStringLiteral("The transaction belongs to another database"));
    // Names are parsed before preparing; the engine only ever sees '?' markers.
    const detail::ParsedSql parsed = detail::parseParams(sql);
    m_positionNames = parsed.names;
    const ConnectParams &params = database.params();
    const QByteArray text = encodeText(params.charset, parsed.sql);
    IAttachment *attachment = database.attachment();
    ITransaction *handle = transaction.handle();
    try {
        unsigned type = 0;
        detail::call([&](ThrowStatusWrapper *st) {
            m_statement = attachment->prepare(st, handle, unsigned(text.size()), text.constData(),
                                              unsigned(params.dialect),
                                              IStatement::PREPARE_PREFETCH_METADATA);
            type = m_statement->getType(st);
            // This flag decides between open/fetch and execute for the statement's whole life.
            m_hasCursor = m_statement->getFlags(st) & IStatement::FLAG_HAS_CURSOR;
            m_inputMetadata = m_statement->getInputMetadata(st);
            m_outputMetadata = m_statement->getOutputMetadata(st);
            // The row buffer is sized once to the output message; every fetch and every single-row
            // execute writes into it.
            m_row.assign(m_outputMetadata->getMessageLength(st), 0);
        });
        // They would end or replace the transaction behind the Transaction object's back.
        if (type == isc_info_sql_stmt_start_trans || type == isc_info_sql_stmt_commit
            || type == isc_info_sql_stmt_rollback)
            throw Error(QStringLiteral("Transactions are started and ended through fb::Transaction, "
                                       "not by SQL text"));
        m_columns = detail::describeColumns(m_outputMetadata, params.charset);
    } catch (...) {
        freeAll();
        throw;
    }
    // Walking backwards makes the first of duplicate names win, because each insert overwrites the
    // entry made for a later column. With columns ID, NAME, ID, columnIndex("id") is 0.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i)
        m_columnIndex.insert(m_columns[size_t(i)].name.toUpper(), i);
}

Statement::~Statement()
{
    freeAll();
}

// The cursor is closed before the statement it belongs to is freed. Pointers are nulled
// afterwards, so a second call does nothing.
void Statement::freeAll() noexcept
{
    dropCursor();
    if (m_statement) {
        IStatement *statement = m_statement;
        if (!detail::tryCall([&](CheckStatusWrapper *st) { statement->free(st); }))
            statement->release();
        m_statement = nullptr;
    }
    if (m_inputMetadata)
        m_inputMetadata->release();
    if (m_outputMetadata)
        m_outputMetadata->release();
    m_inputMetadata = m_outputMetadata = nullptr;
}

// Each name once, in the order of its first use in the SQL.
QStringList Statement::paramNames() const
{
    QStringList names = m_positionNames;
    names.removeDuplicates();
    return names;
}

bool Statement::hasParam(const QString &name) const
{
    return m_positionNames.contains(name.toUpper());
}

// Unknown names throw. A value stays bound across executions until it is rebound or clearParams
// runs.
void Statement::bind(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    if (!m_positionNames.contains(key))
        throw Error(QStringLiteral("The statement has no parameter %1").arg(name));
    m_values.insert(key, value);
}

void Statement::setInt(const QString &name, qint64 value)
{
    bind(name, QVariant(value));
}

void Statement::setDouble(const QString &name, double value)
{
    bind(name, QVariant(value));
}

void Statement::setString(const QString &name, const QString &value)
{
    bind(name, QVariant(value));
}

void Statement::setDate(const QString &name, QDate value)
{
    bind(name, QVariant(value));
}

void Statement::setTime(const QString &name, QTime value)
{
    bind(name, QVariant(value));
}

void Statement::setTimestamp(const QString &name, const QDateTime &value)
{
    bind(name, QVariant(value));
}

void Statement::setBlob(const QString &name, const QByteArray &value)
{
    bind(name, QVariant(value));
}

void Statement::setNull(const QString &name)
{
    // An invalid QVariant is encoded as NULL.
    bind(name, QVariant());
}

void Statement::setValue(const QString &name, const QVariant &value)
{
    bind(name, value);
}

void Statement::clearParams()
{
    m_values.clear();
}

// Each '?' gets the value bound to its name, so a name used twice fills both places. A name never
// bound yields an invalid QVariant, which is sent as NULL.
void Statement::buildInput()
{
    if (m_positionNames.isEmpty())
        return;
    QList<QVariant> values;
    values.reserve(m_positionNames.size());
    for (const QString &name : std::as_const(m_positionNames))
        values.append(m_values.value(name));
    m_input->build(m_inputMetadata, values, m_positionNames, m_database.params().charset,
                   m_database.attachment(), m_transaction.handle());
}

qint64 Statement::execute()
{
    if (m_hasCursor)
        throw Error(QStringLiteral("The statement returns rows: open() it instead"));
    // Ends any open cursor or pending singleton row first.
    close();
    ITransaction *handle = m_transaction.handle();
    buildInput();
    const bool withInput = !m_positionNames.isEmpty();
    const bool withOutput = !m_columns.empty();
    const qint64 affected = detail::call([&](ThrowStatusWrapper *st) {
        m_statement->execute(st, handle, withInput ? m_input->metadata() : nullptr,
                             withInput ? m_input->buffer() : nullptr,
                             withOutput ? m_outputMetadata : nullptr,
                             withOutput ? m_row.data() : nullptr);
        return qint64(m_statement->getAffectedRecords(st));
    });
    // With output columns, the single row the statement returned is now in m_row and becomes the
    // current row.
    m_onRow = withOutput;
    return affected;
}

// Without a cursor, open runs execute and then hides the returned row until the first fetch, so
// both kinds of statement can be read with the same open/fetch loop.
void Statement::open()
{
    if (!m_hasCursor) {
        execute();
        m_onRow = false;
        m_singletonOpen = true;
        m_pendingRow = !m_columns.empty();
        return;
    }
    close();
    ITransaction *handle = m_transaction.handle();
    buildInput();
    const bool withInput = !m_positionNames.isEmpty();
    m_cursor = detail::call([&](ThrowStatusWrapper *st) {
        return m_statement->openCursor(st, handle, withInput ? m_input->metadata() : nullptr,
                                       withInput ? m_input->buffer() : nullptr, m_outputMetadata, 0);
    });
    // Recorded so that fetch, close and isOpen can tell whether the transaction has ended since
    // the cursor was opened.
    m_cursorGeneration = m_transaction.generation();
}

bool Statement::fetch()
{
    m_onRow = false;
    if (m_singletonOpen) {
        // For a statement without a cursor, the first fetch yields the row only if there are
        // output columns; every later fetch returns false.
        m_onRow = m_pendingRow;
        m_pendingRow = false;
        return m_onRow;
    }
    if (!m_cursor)
        throw Error(QStringLiteral("The statement is not open"));
    // The transaction ended or was restarted after open, so the cursor can no longer be fetched
    // from.
    if (m_cursorGeneration != m_transaction.generation()) {
        dropCursor();
        throw Error(QStringLiteral("The result set was closed when its transaction ended"));
    }
    const int result = detail::call(
        [&](ThrowStatusWrapper *st) { return m_cursor->fetchNext(st, m_row.data()); });
    // Any other result, such as the end of data, leaves no current row.
    m_onRow = result == IStatus::RESULT_OK;
    return m_onRow;
}

// Resets the row state before touching the cursor, so the state is reset even when the close below
// throws.
void Statement::close()
{
    m_onRow = false;
    m_singletonOpen = false;
    m_pendingRow = false;
    if (!m_cursor)
        return;
    if (m_cursorGeneration != m_transaction.generation())
        return dropCursor();
    IResultSet *cursor = m_cursor;
    m_cursor = nullptr;
    try {
        // m_cursor is already null, so a failed close releases the reference once and rethrows,
        // and nothing tries the close again.
        detail::call([&](ThrowStatusWrapper *st) { cursor->close(st); });
    } catch (const Error &) {
        cursor->release();
        throw;
    }
}

void Statement::dropCursor() noexcept
{
    if (!m_cursor)
        return;
    // Once its transaction is over the engine has closed the cursor itself; only our reference
    // remains, and a failure of the close here has no one to tell.
    IResultSet *cursor = m_cursor;
    if (m_cursorGeneration != m_transaction.generation()
        || !detail::tryCall([&](CheckStatusWrapper *st) { cursor->close(st); }))
        cursor->release();
    m_cursor = nullptr;
}

// A statement without a cursor stays open from open() until close(), even after its single row has
// been fetched.
bool Statement::isOpen() const
{
    return m_singletonOpen || (m_cursor && m_cursorGeneration == m_transaction.generation());
}

int Statement::columnCount() const
{
    return int(m_columns.size());
}

QString Statement::columnName(int index) const
{
    return column(index).name;
}

// Case-insensitive; an unknown name gives -1.
int Statement::columnIndex(const QString &name) const
{
    return m_columnIndex.value(name.toUpper(), -1);
}

const detail::Column &Statement::column(int index) const
{
    if (index < 0 || index >= columnCount())
        throw Error(QStringLiteral("There is no column %1: the statement has %2")
                        .arg(index)
                        .arg(columnCount()));
    return m_columns[size_t(index)];
}

int Statement::requireColumn(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("The statement has no column %1").arg(name));
    return index;
}

// Throws when no fetch or execute has left a current row, including after the last row has been
// passed.
const unsigned char *Statement::currentRow(const detail::Column &column) const
{
    if (!m_onRow)
        throw Error(QStringLiteral("No current row to read column %1 from").arg(column.name));
    return m_row.data();
}

QByteArray Statement::readBlob(const detail::Column &column) const
{
    return detail::readBlob(m_database.attachment(), m_transaction.handle(),
                            detail::blobId(column, currentRow(column)));
}

// NULL is checked first, so a NULL BLOB is never read. A BLOB of sub-type 1 is decoded as text in
// the connection charset; any other BLOB comes back as bytes.
QVariant Statement::value(int index) const
{
    const detail::Column &c = column(index);
    const unsigned char *row = currentRow(c);
    if (detail::isNull(c, row))
        return QVariant();
    if (c.isTextBlob())
        return QVariant(decodeText(m_database.params().charset, readBlob(c)));
    if (c.isBlob())
        return QVariant(readBlob(c));
    return detail::columnValue(c, row, m_database.params().charset);
}

QVariant Statement::value(const QString &name) const
{
    return value(requireColumn(name));
}

bool Statement::isNull(int index) const
{
    const detail::Column &c = column(index);
    return detail::isNull(c, currentRow(c));
}

bool Statement::isNull(const QString &name) const
{
    return isNull(requireColumn(name));
}

// The bytes as stored, neither decoded nor trimmed of CHAR padding.
QByteArray Statement::bytes(int index) const
{
    const detail::Column &c = column(index);
    const unsigned char *row = currentRow(c);
    if (detail::isNull(c, row))
        return QByteArray();
    if (c.isBlob())
        return readBlob(c);
    if (c.type == SQL_TEXT || c.type == SQL_VARYING)
        return detail::textBytes(c, row);
    throw Error(QStringLiteral("Column %1 is neither a string nor a BLOB").arg(c.name));
}

QByteArray Statement::bytes(const QString &name) const
{
    return bytes(requireColumn(name));
}

bool Statement::isBlob(int index) const
{
    return column(index).isBlob();
}

// Copies the BLOB id and whether it is text out of the current row, so the BLOB can still be read
// through blobValue after later fetches. A NULL BLOB gives a default-constructed BlobRef.
BlobRef Statement::blobRef(int index) const
{
    const detail::Column &c = column(index);
    if (!c.isBlob())
        throw Error(QStringLiteral("Column %1 is not a BLOB").arg(c.name));
    const unsigned char *row = currentRow(c);
    BlobRef blob;
    if (detail::isNull(c, row))
        return blob;
    const ISC_QUAD id = detail::blobId(c, row);
    blob.m_high = id.gds_quad_high;
    blob.m_low = id.gds_quad_low;
    blob.m_text = c.isTextBlob();
    blob.m_null = false;
    return blob;
}

// Reads through whatever database and transaction are passed, which must be able to see the BLOB
// the id refers to.
QVariant Statement::blobValue(Database &database, Transaction &transaction, const BlobRef &blob)
{
    if (blob.isNull())
        return QVariant();
    ISC_QUAD id;
    id.gds_quad_high = blob.m_high;
    id.gds_quad_low = blob.m_low;
    const QByteArray bytes = detail::readBlob(database.attachment(), transaction.handle(), id);
    if (blob.m_text)
        return QVariant(decodeText(database.params().charset, bytes));
    return QVariant(bytes);
}

} // namespace fb
