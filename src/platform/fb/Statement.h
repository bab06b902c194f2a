#pragma once
// A prepared SQL statement with named parameters (":NAME" or "?NAME"), run in a transaction as
// often as needed with new values.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace fb {

class Database;
class Transaction;

namespace detail {
struct Column;
class InputMessage;
}

// A BLOB on a fetched row, left in the database: a caller that keeps many rows holds this in place
// of the contents (book archives, pictures) and reads them only when they are wanted.
class BlobRef
{
public:
    bool isNull() const { return m_null; }

private:
    friend class Statement;
    qint32 m_high = 0;
    quint32 m_low = 0;
    bool m_text = false;
    bool m_null = true;
};

class Statement
{
public:
    // Prepares the text at once, so that a bad statement fails here. Parameter names are
    // case-insensitive and a name may stand more than once; quoted text and comments are not
    // scanned for them. The transaction must be active and on the same database; the database
    // and the transaction must outlive the statement.
    Statement(Database &database, Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // The distinct parameter names, upper-cased, in the order of their first use.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;

    // Values stay bound until they are set again, so a statement re-executes with new values
    // without being prepared again. A parameter never set is NULL. Each value is converted by the
    // engine to the parameter's type ("42" to an INTEGER, a QDate to a TIMESTAMP); a string or
    // byte array bound to a BLOB parameter fills the BLOB.
    void setInt(const QString &name, qint64 value);
    void setDouble(const QString &name, double value);
    void setString(const QString &name, const QString &value);
    // An invalid date or time binds NULL.
    void setDate(const QString &name, QDate value);
    void setTime(const QString &name, QTime value);
    void setTimestamp(const QString &name, const QDateTime &value);
    // Stored byte for byte, also into a text BLOB (the library keeps pictures and archives so).
    void setBlob(const QString &name, const QByteArray &value);
    void setNull(const QString &name);
    // Dispatches on the QVariant's type; an invalid (null) QVariant binds NULL.
    void setValue(const QString &name, const QVariant &value);
    void clearParams();

    // For statements without a result set; returns the rows affected. An EXECUTE PROCEDURE or a
    // RETURNING clause fills one row, readable by value() right after.
    qint64 execute();
    // Runs a SELECT and waits at the place before its first row; an EXECUTE PROCEDURE or
    // RETURNING statement gives its one row the same way.
    void open();
    // Moves to the next row; false when there is none.
    bool fetch();
    // Closes an open result; harmless when none is open. Commit and rollback close it too.
    void close();
    bool isOpen() const;

    int columnCount() const;
    // As the engine names it: the alias, or the field name.
    QString columnName(int index) const;
    // Case-insensitive; -1 when there is no such column.
    int columnIndex(const QString &name) const;

    // Values of the current row:
    // NULL gives an invalid QVariant; SMALLINT, INTEGER, BIGINT give qint64; NUMERIC and DECIMAL
    // with a scale, FLOAT and DOUBLE PRECISION give double; CHAR and VARCHAR give QString decoded
    // in the connection's charset, CHAR without the blanks that pad it to its length; CHARACTER
    // SET OCTETS gives QByteArray; DATE gives QDate, TIME QTime, TIMESTAMP QDateTime (local time);
    // BOOLEAN gives bool; a text BLOB (sub_type 1) gives QString, any other BLOB QByteArray.
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    bool isNull(int index) const;
    bool isNull(const QString &name) const;
    // The stored bytes as they are: a BLOB's contents (text BLOBs too) or a string's bytes.
    QByteArray bytes(int index) const;
    QByteArray bytes(const QString &name) const;

    bool isBlob(int index) const;
    // The BLOB of a column on the current row, unread; null when the value is NULL. An Error when
    // the column is not a BLOB.
    BlobRef blobRef(int index) const;
    // The contents of a BLOB as value() would have given them, read in a transaction of the
    // database it came from (which must be active; it need not be the one that fetched the row).
    static QVariant blobValue(Database &database, Transaction &transaction, const BlobRef &blob);

private:
    const detail::Column &column(int index) const;
    // The index of a column, or an Error naming it.
    int requireColumn(const QString &name) const;
    const unsigned char *currentRow(const detail::Column &column) const;
    QByteArray readBlob(const detail::Column &column) const;
    void bind(const QString &name, const QVariant &value);
    void buildInput();
    void dropCursor() noexcept;
    void freeAll() noexcept;

    Database &m_database;
    Transaction &m_transaction;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IMessageMetadata *m_inputMetadata = nullptr;
    Firebird::IMessageMetadata *m_outputMetadata = nullptr;
    bool m_hasCursor = false;
    // The upper-cased name of each "?" of the prepared text, and the bound value of each name.
    QStringList m_positionNames;
    QHash<QString, QVariant> m_values;
    std::unique_ptr<detail::InputMessage> m_input;
    std::vector<detail::Column> m_columns;
    // Upper-cased column name to its first index (a later column of the same name is reached by
    // its index only).
    QHash<QString, int> m_columnIndex;
    std::vector<unsigned char> m_row;
    Firebird::IResultSet *m_cursor = nullptr;
    quint64 m_cursorGeneration = 0;
    // The one row of an EXECUTE PROCEDURE or RETURNING opened as a result: it is open, and its row
    // is pending until the first fetch().
    bool m_singletonOpen = false;
    bool m_pendingRow = false;
    bool m_onRow = false;
};

} // namespace fb
