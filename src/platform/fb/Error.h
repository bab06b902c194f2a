#pragma once
// The one exception of the Firebird layer: every failure, the engine's or the layer's own, leaves
// as an fb::Error so that callers have a single thing to catch and show.
#include <QList>
#include <QString>
#include <stdexcept>

namespace fb {

class Error : public std::runtime_error
{
public:
    // sqlCode is 0 and gdsCodes empty when the failure did not come from the engine; gdsCodes are
    // the ISC error codes of the status vector in its order, osError the operating system's error
    // number that the vector carries (0 when none).
    explicit Error(const QString &message, int sqlCode = 0, QList<qint64> gdsCodes = {}, int osError = 0);

    // The same failure, its message led by the prefix; every code stays.
    Error withPrefix(const QString &prefix) const;

    // The full text, all lines of the engine's status vector when it came from the engine.
    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    // The first ISC error code of the status vector (isc_... in iberror.h); 0 when there is none.
    qint64 gdsCode() const { return m_gdsCodes.value(0); }
    // True when the status vector holds the ISC error code anywhere, not only first.
    bool hasGdsCode(qint64 code) const { return m_gdsCodes.contains(code); }
    // The operating system's error number (errno) behind a file or network failure of the engine;
    // 0 when the engine gave none.
    int osError() const { return m_osError; }

private:
    QString m_message;
    int m_sqlCode;
    QList<qint64> m_gdsCodes;
    int m_osError;
};

// True when the error says that the connection to the database is gone or unusable: the server
// was stopped, shut the database or this attachment down, or the network failed. Such an error
// is about the connection, never about the data that was being read or written; the connection
// has to be made again.
bool isConnectionLost(const Error &error);
// The same for any exception: true only for an fb::Error that says so.
bool isConnectionLost(const std::exception &error);

// True when the error says that a row could not be changed because another transaction holds
// it: a lock conflict, an update conflict or a deadlock.
bool isLockConflict(const Error &error);

// Why an attach failed, in the terms of what a user can fix.
enum class ConnectFailure {
    Other,
    Login,          // wrong user name or password
    Unreachable,    // the server is not running or cannot be reached
    FileNotFound,   // no such database file (on the server, or here)
    Unreadable,     // the file is there but cannot be read (permission, a folder, a disk error)
    Damaged,        // the file is a database cut short: it ends before its last page
    NotADatabase,   // the file is no database of this engine, or is damaged
    InUse,          // another program here holds the file (the embedded engine locks it)
    ReadOnly,       // the file may be read but not written (its permissions, a read-only disk)
};
ConnectFailure connectFailureOf(const Error &error);

} // namespace fb
