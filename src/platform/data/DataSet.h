#pragma once
// A query whose rows are fetched into a buffer only as far as they are needed, with a current row
// that grids and forms follow, bookmarks by key, a master whose current row gives its parameters,
// calculated fields, and changes written back through update statements.
#include "platform/data/Params.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fb {
class Database;
class Statement;
class Transaction;
}

namespace data {

// The statements by which changes to a dataset's rows reach the database. Their parameters are
// field names (":USERNAME") for the row's values as edited, and "OLD_" and a field name
// (":OLD_USERID") for its values as they were before the edit. The refresh statement reads a
// posted row back (defaults, triggers, computed columns); both forms of its parameters give the
// posted values, so that it finds the row also after its key was changed.
struct UpdateSql
{
    // Initialised so that a caller can name only the statements it has ({.update = ...}).
    QString insert{};
    QString update{};
    QString remove{};
    QString refresh{};
};

// A field of the master's current row that gives a parameter of the detail.
struct MasterLink
{
    QString masterField;
    QString param;
};

class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    // The key field values of a row, in the order of keyFields(): it finds the row again after a
    // reopen, wherever the row then stands.
    using Bookmark = QVariantList;
    // Computes a calculated field for a row (0-based, as value() takes it).
    using Calculation = std::function<QVariant(const DataSet &, int row)>;

    // The database and the transaction must outlive the dataset; several datasets may share one
    // transaction.
    DataSet(fb::Database &database, fb::Transaction &transaction, QObject *parent = nullptr);
    ~DataSet() override;

    fb::Database &database() const { return *m_database; }
    fb::Transaction &transaction() const { return *m_transaction; }

    // The SELECT as its lines, joined with line breaks. A sortable list keeps its ORDER BY clause
    // as its last line, so that the sort can be changed alone. Changing the text closes the
    // dataset; parameter values are kept.
    void setSql(const QStringList &lines);
    QStringList lines() const { return m_lines; }
    QString sql() const;
    // Replaces the last line (adds one to an empty statement).
    void setLastLine(const QString &line);

    // ":NAME" in the statement, case-insensitive; a parameter never set is NULL. Values take
    // effect at the next open.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    // Rows fetched at a time: at open, and whenever more are needed.
    int fetchBatch() const { return m_fetchBatch; }
    void setFetchBatch(int rows);
    // Fetches every row at open, for lists that are counted or walked as a whole at once.
    bool fetchAllOnOpen() const { return m_fetchAllOnOpen; }
    void setFetchAllOnOpen(bool on) { m_fetchAllOnOpen = on; }

    // Starts the transaction when it is not active, takes the master's parameters, runs the
    // statement and fetches the first batch; the first row becomes current. Opening an open
    // dataset does nothing. On failure the dataset stays closed and the fb::Error goes on.
    void open();
    // Drops the rows and any unposted change.
    void close();
    void reopen();
    bool isOpen() const { return m_open; }
    bool isEmpty() const { return m_rows.empty(); }
    State state() const { return m_state; }

    // Rows fetched so far; fetchAll() first for the count of all rows.
    int recordCount() const { return int(m_rows.size()); }
    bool isAllFetched() const { return !m_cursor; }
    // Fetches one more batch; returns the rows it brought.
    int fetchMore();
    void fetchAll();

    // The current row, 1-based; 0 when there is none.
    int recNo() const { return m_current + 1; }
    // True once a move forward found no further row (or the dataset is empty), and true after a
    // move back found none or after first(): a loop "first(); while (!eof()) { ...; next(); }"
    // visits every row.
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves post an edited row first, as leaving a row in a grid does. Moving past the fetched
    // rows fetches more.
    void first();
    // Fetches every row.
    void last();
    bool next();
    bool prior();
    // Moves by up to n rows, stopping at either end; returns the rows moved (negative backwards).
    int moveBy(int n);
    // False, and no move, when there is no row n.
    bool setRecNo(int n);
    // Searches from the first row, fetching as it goes, and makes the first match current;
    // false, and no move, when no row matches. The options compare as text.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    // The statement's columns, then the calculated fields. Names are case-insensitive.
    QStringList fieldNames() const;
    // -1 when there is no such field.
    int fieldIndex(const QString &name) const;
    // Of the current row (as edited, while it is being edited). NULL is an invalid QVariant, and
    // a BLOB is read from the database when it is asked for. An fb::Error when there is no
    // current row or no such field.
    QVariant field(const QString &name) const;
    bool isNull(const QString &name) const;
    // Of any fetched row, 0-based.
    QVariant value(int row, int fieldIndex) const;
    QVariant value(int row, const QString &name) const;

    // The calculation runs whenever the field is read; the fields it reads may be calculated
    // ones added before it.
    void addCalculatedField(const QString &name, Calculation calculation);

    void setKeyFields(const QStringList &fields) { m_keyFields = fields; }
    QStringList keyFields() const { return m_keyFields; }
    // The current row's key; empty when there is no current row. An fb::Error when no key
    // fields are set.
    Bookmark bookmark() const;
    // Makes the row with that key current, fetching as needed; false, and no move, when it is
    // gone.
    bool gotoBookmark(const Bookmark &bookmark);

    // Where a list stands, to come back to after it was read again: the current row's key (none
    // without key fields or a current row) and its number, for when the row is gone.
    struct Place
    {
        Bookmark key;
        int recNo = 0;
    };
    Place place() const;
    // Makes the row with the place's key current, wherever it now stands; when that row is gone,
    // the row of the place's number, or the last row when there are fewer. True when the row
    // itself was found.
    bool returnTo(const Place &place);

    // Makes this dataset the detail of master: each link's parameter takes the master field's
    // value in the master's current row (NULL when the master is closed or empty) whenever this
    // dataset opens, and an open detail reopens when the master's current row changes. A burst
    // of master moves gives one reopen, once the moves have stopped: the reopen waits for the
    // event loop and the delay. The detail stays open when the master closes. nullptr unlinks.
    void setMaster(DataSet *master, const QList<MasterLink> &links);
    DataSet *master() const { return m_master; }
    void setDetailDelay(int milliseconds);
    bool hasPendingDetail() const { return m_masterTimer.isActive(); }
    // Runs a waiting reopen now; an fb::Error when it fails.
    void flushPendingDetail();

    void setUpdateSql(const UpdateSql &statements);
    const UpdateSql &updateSql() const { return m_updateSql; }
    // A new row draws its key from the generator as soon as it is appended.
    void setGenerator(const QString &generator, const QString &keyField);
    // Commit after each post and delete, retaining the transaction so that the open result sets
    // sharing it survive; a failure is rolled back before it is reported.
    bool autoCommit() const { return m_autoCommit; }
    void setAutoCommit(bool on) { m_autoCommit = on; }
    // setField() stores an empty string as NULL.
    bool emptyStringsAsNull() const { return m_emptyStringsAsNull; }
    void setEmptyStringsAsNull(bool on) { m_emptyStringsAsNull = on; }

    void edit();
    // Fetches every row and adds an empty one at the end, in insert state.
    void append();
    // Only while editing or inserting.
    void setField(const QString &name, const QVariant &value);
    // Runs the insert or update statement, then the refresh statement when there is one. When a
    // statement fails, the buffer keeps the row as it was, the dataset stays in its edit or
    // insert state with the changes (to be corrected or cancelled), and the fb::Error goes on.
    void post();
    void cancel();
    // Makes the row (0-based) current, sets the field and posts it at once. Returns the failure's
    // message, the change cancelled; empty when the value was written.
    QString writeField(int row, const QString &field, const QVariant &value);
    // Runs the delete statement and drops the row; the next row becomes current.
    void remove();

signals:
    void opened();
    void closed();
    // After open, after a move, after a post, a cancel or a delete.
    void currentRowChanged();
    // Rows first..last (0-based) were fetched into the buffer (not sent for the batch of open).
    void rowsFetched(int first, int last);
    // append() added a row; cancel() or remove() took one away.
    void rowInserted(int row);
    void rowRemoved(int row);
    // A row's values changed: edited, posted, refreshed or cancelled.
    void rowChanged(int row);
    // A reopen that followed the master failed; the detail is closed.
    void failed(const QString &message);

private:
    using Row = QList<QVariant>;

    void requireOpen() const;
    // The row as value() shows it: the edited copy for the current row while editing.
    const Row &shownRow(int row) const;
    QVariant resolve(const QVariant &stored) const;
    int calculatedIndex(int fieldIndex) const;
    // Fetches up to limit rows (all when limit is 0) and returns how many came.
    int fetchRows(int limit, bool announce = true);
    Row readRow(const fb::Statement &statement) const;
    // Fetches until row index exists or the rows run out; true when it exists.
    bool ensureFetched(int index);
    void moveTo(int index);
    void postIfEditing();
    // The first row that matches, fetching as needed; -1 if none.
    int findRow(const std::function<bool(int)> &matches);
    void applyMasterParams();
    void followMaster();

    // Editing.
    void bindRow(fb::Statement &statement, const Row &row, const Row &old) const;
    Row withBlobsRead(Row row) const;
    void refreshRow(int index);
    qint64 drawKey() const;
    void runChange(const QString &sql, const Row &row, const Row &old);
    // The change, refresh and generator statements are prepared once per connection and run again
    // for every row: a search that queues thousands of files would otherwise prepare three
    // statements for each. A statement whose connection is gone is prepared anew; close() lets
    // them all go, as it lets go of the cursor.
    fb::Statement &prepared(const QString &sql) const;

    fb::Database *m_database;
    fb::Transaction *m_transaction;
    QStringList m_lines;
    Params m_params;
    int m_fetchBatch = 100;
    bool m_fetchAllOnOpen = false;

    bool m_open = false;
    State m_state = State::Inactive;
    std::unique_ptr<fb::Statement> m_cursor; // null once every row is fetched
    QStringList m_columns;
    std::vector<Row> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

    QList<std::pair<QString, Calculation>> m_calculated;
    QStringList m_keyFields;

    QPointer<DataSet> m_master;
    QList<MasterLink> m_masterLinks;
    QMetaObject::Connection m_masterConnection;
    QTimer m_masterTimer;

    UpdateSql m_updateSql;
    QString m_generator;
    QString m_generatorField;
    bool m_autoCommit = false;
    bool m_emptyStringsAsNull = false;
    Row m_editRow;
    struct PreparedStatement
    {
        quint64 connection = 0;
        std::unique_ptr<fb::Statement> statement;
    };
    mutable std::map<QString, PreparedStatement> m_prepared;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)

} // namespace data
