#pragma once
// One connection to a Firebird database: a local file through the embedded engine, or a file on
// a server.
#include "platform/fb/ConnectParams.h"

#include <QList>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;

class Database
{
public:
    Database() = default;
    // Detaches, rolling back transactions that are still active.
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Makes a new database file with the dialect and default charset of the params, then
    // detaches from it. Refuses, changing nothing, when the file already exists.
    static void create(const ConnectParams &params, int pageSize = 16384);

    void attach(const ConnectParams &params);
    // Rolls back the transactions on this connection that are still active, then detaches.
    // Statements prepared on the connection cannot be used afterwards.
    void detach();
    // Deletes the connected database, on a server as well as a local file: rolls back the
    // transactions on this connection and drops it; the connection is gone afterwards, also when
    // the engine refuses (the error then leaves, and the file may remain).
    void dropDatabase();
    bool isConnected() const { return m_attachment != nullptr; }
    // A number of this connection that no other connection of the process ever had: a statement
    // prepared under one serial is of no use under another. 0 while not connected.
    quint64 connectionSerial() const { return m_attachment ? m_serial : 0; }
    // Asks the server (or the embedded engine) whether this connection still works; the engine's
    // error leaves when it does not (see isConnectionLost).
    void ping();
    // Lets go of a connection that is known to be lost without asking the server: the
    // transactions and the attachment are released, and the database is disconnected.
    void abandon() noexcept;
    const ConnectParams &params() const { return m_params; }

    // Runs one statement without parameters in a transaction of its own and commits it.
    void executeImmediate(const QString &sql);
    // Runs a DDL script as isql would: statements end with the terminator, which "SET TERM"
    // changes (so procedure and trigger bodies can hold ";"); comments are skipped; "SET SQL
    // DIALECT", "SET NAMES" and "SET AUTODDL" are isql's own and ignored; "COMMIT" commits.
    // Each DDL statement is committed at once, other statements with the next DDL statement or at
    // the end. A failure rolls back what is not committed and names the line of the statement.
    void executeScript(const QString &script);

private:
    friend class Transaction;
    friend class Statement;

    Firebird::IAttachment *attachment() const;
    // Detaches an attachment no longer held by any Database, or only frees it when the engine
    // refuses.
    static void release(Firebird::IAttachment *attachment) noexcept;

    Firebird::IAttachment *m_attachment = nullptr;
    quint64 m_serial = 0;
    ConnectParams m_params;
    QList<Transaction *> m_transactions;
};

} // namespace fb
