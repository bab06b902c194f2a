#pragma once
// A transaction on one Database. Statements run in it; it ends by commit or rollback, or keeps
// its context by the retaining forms.
#include <QtGlobal>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;

class Transaction
{
public:
    enum class Isolation {
        // Sees what other transactions committed, reads the last committed record version and
        // waits on a lock conflict: the usual choice of a desktop program.
        ReadCommitted,
        // Sees the database as it was when the transaction started.
        Snapshot,
    };
    enum class Access { ReadWrite, ReadOnly };
    // On a lock conflict: wait for the other transaction to end, or fail at once.
    enum class LockWait { Wait, NoWait };

    explicit Transaction(Database &database, Isolation isolation = Isolation::ReadCommitted,
                         Access access = Access::ReadWrite, LockWait wait = LockWait::Wait);
    // Rolls back when still active.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void rollback();
    // End the work so far but keep the transaction, its open result sets included.
    void commitRetaining();
    void rollbackRetaining();
    bool isActive() const { return m_transaction != nullptr; }

    Database &database() const;

private:
    friend class Database;
    friend class Statement;

    enum class End { Commit, Rollback };
    void finish(End end);
    // Rolls back, or at least lets go of the handle, when the connection or this object is going
    // away: a failure here cannot be acted on, and the detach that follows reports a dead link.
    void rollbackQuietly() noexcept;
    Firebird::ITransaction *handle() const;
    // Counts starts and ends, so that a result set can tell that the transaction it was opened
    // in is over (commit and rollback close result sets; the retaining forms do not).
    quint64 generation() const { return m_generation; }

    Database *m_database;
    Isolation m_isolation;
    Access m_access;
    LockWait m_wait;
    Firebird::ITransaction *m_transaction = nullptr;
    quint64 m_generation = 0;
};

} // namespace fb
