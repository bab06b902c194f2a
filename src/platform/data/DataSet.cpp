/*
 * Keeps a statement as lines, its named parameters and the rows fetched so far from a cursor that
 * open prepares anew each time. open fetches one batch, or everything. Moves and searches fetch
 * more batches through ensureFetched until the wanted row exists or the cursor runs dry, and a dry
 * cursor is dropped. BLOB columns are held as references and read only when a value is asked for.
 * A detail dataset follows its master: each master move restarts a timer whose timeout reopens the
 * detail with parameters taken from the master's current row.
 */
#include "platform/data/DataSet.h"

#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace data {
namespace {

bool isBlobRef(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<fb::BlobRef>();
}

// Equal as the database would see them: NULL only matches NULL, numbers match across their
// types, and a number matches its text (a key typed by a user, or read from a setting).
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a == b)
        return true;
    // Values of one type that differ never match by text, so "a" and "A" differ. The integer 42
    // and the text "42" match.
    return a.metaType() != b.metaType() && a.toString() == b.toString();
}

bool matchesText(const QVariant &fieldValue, const QVariant &wanted,
                 DataSet::LocateOptions options)
{
    if (!fieldValue.isValid() || !wanted.isValid())
        return fieldValue.isValid() == wanted.isValid();
    const Qt::CaseSensitivity cs = options.testFlag(DataSet::CaseInsensitive) ? Qt::CaseInsensitive
                                                                               : Qt::CaseSensitive;
    const QString text = fieldValue.toString();
    const QString key = wanted.toString();
    // With PartialKey, "Tol" finds "Tolstoy". Without it, the whole text must be equal.
    return options.testFlag(DataSet::PartialKey) ? text.startsWith(key, cs)
                                                 : text.compare(key, cs) == 0;
}

} // namespace

DataSet::DataSet(fb::Database &database, fb::Transaction &transaction, QObject *parent)
    : QObject(parent), m_database(&database), m_transaction(&transaction)
{
    m_masterTimer.setSingleShot(true);
    m_masterTimer.setInterval(0);
    // The reopen runs from the event loop, where no caller could catch an error, so a database
    // error is sent out as failed.
    connect(&m_masterTimer, &QTimer::timeout, this, [this] {
        try {
            followMaster();
        } catch (const fb::Error &e) {
            emit failed(e.message());
        }
    });
}

DataSet::~DataSet() = default;

void DataSet::setSql(const QStringList &lines)
{
    // Closing first keeps rows fetched by the old text from outliving it.
    close();
    m_lines = lines;
}

QString DataSet::sql() const
{
    return m_lines.join(QLatin1Char('\n'));
}

// Replaces only the last line, or adds one to an empty statement. The dataset ends closed.
void DataSet::setLastLine(const QString &line)
{
    QStringList lines = m_lines;
    if (lines.isEmpty())
        lines.append(line);
    else
        lines.last() = line;
    setSql(lines);
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    m_params.set(name, value);
}

QVariant DataSet::param(const QString &name) const
{
    return m_params.value(name);
}

void DataSet::clearParams()
{
    m_params.clear();
}

void DataSet::setFetchBatch(int rows)
{
    // At least 1, because fetchRows reads a limit of 0 or less as "fetch everything".
    m_fetchBatch = qMax(1, rows);
}

void DataSet::open()
{
    // An open dataset is left as it is. New parameters or new text only take effect after close.
    if (m_open)
        return;
    const QString text = sql();
    if (text.trimmed().isEmpty())
        throw fb::Error(QStringLiteral("The dataset has no statement to open"));
    if (!m_transaction->isActive())
        m_transaction->start();
    // A pending follow-the-master reopen is dropped, because this open already takes the master's
    // current row.
    m_masterTimer.stop();
    applyMasterParams();

    // Prepared at every open: the text may have changed, and a statement prepared before the
    // connection was last opened would no longer be valid.
    auto statement = std::make_unique<fb::Statement>(*m_database, *m_transaction, text);
    m_params.bindTo(*statement);
    statement->open();
    m_columns.clear();
    for (int i = 0; i < statement->columnCount(); ++i)
        m_columns.append(statement->columnName(i));
    m_cursor = std::move(statement);
    m_open = true;
    m_state = State::Browse;
    // A failed first fetch closes the dataset instead of leaving it open half-filled.
    try {
        fetchRows(m_fetchAllOnOpen ? 0 : m_fetchBatch, false);
    } catch (...) {
        close();
        throw;
    }
    // An empty result has no current row, and eof is already set.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit opened();
    emit currentRowChanged();
}

void DataSet::close()
{
    // Closing twice emits closed only once.
    if (!m_open)
        return;
    m_masterTimer.stop();
    m_cursor.reset();
    m_prepared.clear();
    m_rows.clear();
    m_columns.clear();
    m_editRow.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_open = false;
    m_state = State::Inactive;
    emit closed();
}

void DataSet::reopen()
{
    close();
    open();
}

void DataSet::requireOpen() const
{
    if (!m_open)
        throw fb::Error(QStringLiteral("The dataset is not open"));
}

// Appends up to limit rows, or all of them when limit is 0 or less, and returns how many came.
// With 50 rows held and 20 fetched, rowsFetched reports rows 50 to 69. Once the cursor is gone,
// the count is 0.
int DataSet::fetchRows(int limit, bool announce)
{
    if (!m_cursor)
        return 0;
    const int first = recordCount();
    int fetched = 0;
    const auto tell = [&] {
        if (announce && fetched > 0)
            emit rowsFetched(first, first + fetched - 1);
    };
    try {
        while (limit <= 0 || fetched < limit) {
            if (!m_cursor->fetch()) {
                // Every row is in: let go of the cursor and its prepared statement.
                m_cursor.reset();
                break;
            }
            m_rows.push_back(readRow(*m_cursor));
            ++fetched;
        }
    } catch (...) {
        // The rows before the failure stay; the rest cannot be reached through this cursor.
        m_cursor.reset();
        tell();
        throw;
    }
    tell();
    return fetched;
}

DataSet::Row DataSet::readRow(const fb::Statement &statement) const
{
    Row row;
    row.reserve(statement.columnCount());
    for (int i = 0; i < statement.columnCount(); ++i) {
        // BLOBs stay in the database until they are read: a list of books would otherwise hold
        // every archive and cover it ever scrolled past.
        if (statement.isBlob(i))
            row.append(QVariant::fromValue(statement.blobRef(i)));
        else
            row.append(statement.value(i));
    }
    return row;
}

int DataSet::fetchMore()
{
    return fetchRows(m_fetchBatch);
}

void DataSet::fetchAll()
{
    fetchRows(0);
}

bool DataSet::ensureFetched(int index)
{
    // Stops when the row exists or nothing more comes. A negative index is always false.
    while (index >= recordCount() && fetchRows(m_fetchBatch) > 0) {
    }
    return index >= 0 && index < recordCount();
}

void DataSet::postIfEditing()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void DataSet::moveTo(int index)
{
    // currentRowChanged is emitted only on a real change, so moving to the same row does not
    // restart a detail's timer.
    if (index == m_current)
        return;
    m_current = index;
    emit currentRowChanged();
}

void DataSet::first()
{
    requireOpen();
    postIfEditing();
    if (!m_rows.empty())
        moveTo(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void DataSet::last()
{
    requireOpen();
    postIfEditing();
    // Every row is fetched so that the last one is known.
    fetchAll();
    if (!m_rows.empty())
        moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

bool DataSet::next()
{
    return moveBy(1) == 1;
}

bool DataSet::prior()
{
    return moveBy(-1) == -1;
}

// Returns how far the current row moved, clamped to the rows that exist. With 10 rows and row 8
// current, moveBy(5) aims at 13, stops at 9, sets eof and returns 1. next is therefore true only
// for a full step.
int DataSet::moveBy(int n)
{
    requireOpen();
    postIfEditing();
    if (n == 0)
        return 0;
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    const int target = m_current + n;
    ensureFetched(target);
    const int reached = qBound(0, target, recordCount() - 1);
    m_eof = n > 0 && reached < target;
    m_bof = n < 0 && reached > target;
    const int moved = reached - m_current;
    moveTo(reached);
    return moved;
}

bool DataSet::setRecNo(int n)
{
    requireOpen();
    postIfEditing();
    // Record numbers count from 1. For 0 this asks for row -1, which is false.
    if (!ensureFetched(n - 1))
        return false;
    m_bof = m_eof = false;
    moveTo(n - 1);
    return true;
}

// A miss fetches the whole result before giving -1.
int DataSet::findRow(const std::function<bool(int)> &matches)
{
    for (int row = 0; ensureFetched(row); ++row)
        if (matches(row))
            return row;
    return -1;
}

bool DataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    requireOpen();
    postIfEditing();
    const int index = fieldIndex(field);
    if (index < 0)
        throw fb::Error(QStringLiteral("The dataset has no field %1").arg(field));
    const int row = findRow([&](int r) {
        const QVariant v = this->value(r, index);
        // Any option switches to text comparison. With no options, sameValue is used.
        return options ? matchesText(v, value, options) : sameValue(v, value);
    });
    if (row < 0)
        return false;
    m_bof = m_eof = false;
    moveTo(row);
    return true;
}

QStringList DataSet::fieldNames() const
{
    QStringList names = m_columns;
    for (const auto &calculated : m_calculated)
        names.append(calculated.first);
    return names;
}

int DataSet::fieldIndex(const QString &name) const
{
    // Columns come first, then calculated fields numbered after them. Names are compared ignoring
    // case, and the first match wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < m_calculated.size(); ++i)
        if (m_calculated[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return int(m_columns.size()) + i;
    return -1;
}

int DataSet::calculatedIndex(int fieldIndex) const
{
    return fieldIndex - int(m_columns.size());
}

const DataSet::Row &DataSet::shownRow(int row) const
{
    if (row < 0 || row >= recordCount())
        throw fb::Error(QStringLiteral("There is no row %1: the dataset holds %2")
                            .arg(row)
                            .arg(recordCount()));
    // The current row in Edit or Insert state shows the edit buffer, not the fetched values.
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_editRow;
    return m_rows[size_t(row)];
}

QVariant DataSet::resolve(const QVariant &stored) const
{
    if (!isBlobRef(stored))
        return stored;
    return fb::Statement::blobValue(*m_database, *m_transaction, stored.value<fb::BlobRef>());
}

QVariant DataSet::value(int row, int fieldIndex) const
{
    const Row &values = shownRow(row);
    if (fieldIndex >= 0 && fieldIndex < values.size())
        return resolve(values[fieldIndex]);
    const int calculated = calculatedIndex(fieldIndex);
    if (fieldIndex >= 0 && calculated < m_calculated.size())
        return m_calculated[calculated].second(*this, row);
    throw fb::Error(QStringLiteral("There is no field %1: the dataset has %2")
                        .arg(fieldIndex)
                        .arg(m_columns.size() + m_calculated.size()));
}

QVariant DataSet::value(int row, const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw fb::Error(QStringLiteral("The dataset has no field %1").arg(name));
    return value(row, index);
}

QVariant DataSet::field(const QString &name) const
{
    if (m_current < 0)
        throw fb::Error(QStringLiteral("There is no current row to read %1 from").arg(name));
    return value(m_current, name);
}

bool DataSet::isNull(const QString &name) const
{
    // A BLOB column is judged by its reference, without reading the BLOB. Other fields go through
    // field, which throws when there is no current row.
    const int index = fieldIndex(name);
    if (index >= 0 && index < m_columns.size() && m_current >= 0) {
        // A BLOB is NULL or not without being read.
        const QVariant stored = shownRow(m_current)[index];
        if (isBlobRef(stored))
            return stored.value<fb::BlobRef>().isNull();
    }
    return !field(name).isValid();
}

void DataSet::addCalculatedField(const QString &name, Calculation calculation)
{
    m_calculated.append({name, std::move(calculation)});
}

DataSet::Bookmark DataSet::bookmark() const
{
    if (m_keyFields.isEmpty())
        throw fb::Error(QStringLiteral("The dataset has no key fields for a bookmark"));
    Bookmark key;
    // With no current row the bookmark is empty, and gotoBookmark rejects an empty bookmark.
    if (m_current < 0)
        return key;
    for (const QString &name : m_keyFields) {
        const int index = fieldIndex(name);
        if (index < 0)
            throw fb::Error(QStringLiteral("The dataset has no key field %1").arg(name));
        key.append(resolve(shownRow(m_current)[index]));
    }
    return key;
}

bool DataSet::gotoBookmark(const Bookmark &bookmark)
{
    requireOpen();
    if (bookmark.isEmpty() || bookmark.size() != m_keyFields.size())
        return false;
    postIfEditing();
    QList<int> indexes;
    for (const QString &name : m_keyFields) {
        indexes.append(fieldIndex(name));
        if (indexes.last() < 0)
            throw fb::Error(QStringLiteral("The dataset has no key field %1").arg(name));
    }
    // Compares the stored values of the fetched rows. A pending edit was posted just before, so
    // the buffer does not matter here.
    const int row = findRow([&](int r) {
        for (int k = 0; k < indexes.size(); ++k)
            if (!sameValue(m_rows[size_t(r)][indexes[k]], bookmark[k]))
                return false;
        return true;
    });
    if (row < 0)
        return false;
    m_bof = m_eof = false;
    moveTo(row);
    return true;
}

DataSet::Place DataSet::place() const
{
    Place place;
    place.recNo = recNo();
    // recNo is kept even without key fields, so returnTo can still fall back to it.
    if (!m_keyFields.isEmpty())
        place.key = bookmark();
    return place;
}

bool DataSet::returnTo(const Place &place)
{
    if (gotoBookmark(place.key))
        return true;
    // Falls back to the row number, clamped by moveBy. A place at row 7 in a list now of 5 ends on
    // row 5, and at recNo 0 it stays on the first row. The result is false even then.
    first();
    moveBy(place.recNo - 1);
    return false;
}

void DataSet::setMaster(DataSet *master, const QList<MasterLink> &links)
{
    // The old master's signal is dropped before the new one is connected, so only one master can
    // trigger a reopen.
    disconnect(m_masterConnection);
    m_masterTimer.stop();
    m_master = master;
    m_masterLinks = master ? links : QList<MasterLink>();
    if (master)
        m_masterConnection = connect(master, &DataSet::currentRowChanged, this, [this] {
            // Restarted by every move, so that a burst of moves gives one reopen at its end.
            if (m_open)
                m_masterTimer.start();
        });
}

void DataSet::setDetailDelay(int milliseconds)
{
    m_masterTimer.setInterval(qMax(0, milliseconds));
}

void DataSet::flushPendingDetail()
{
    // Runs a waiting reopen now, for a reader that needs the detail right after moving the master.
    // Without a waiting reopen it does nothing.
    if (!m_masterTimer.isActive())
        return;
    m_masterTimer.stop();
    followMaster();
}

void DataSet::applyMasterParams()
{
    if (!m_master)
        return;
    // With the master closed or without a current row, every linked parameter is set to NULL.
    const bool onRow = m_master->isOpen() && m_master->recNo() > 0;
    for (const MasterLink &link : std::as_const(m_masterLinks))
        m_params.set(link.param, onRow ? m_master->field(link.masterField) : QVariant());
}

void DataSet::followMaster()
{
    // A closed detail is not opened by its master; it takes the master's row at its own next open.
    if (m_open)
        reopen();
}

} // namespace data
