/*
 * Manages the life of one engine transaction handle. The constructor adds the object to its
 * database's list, and the destructor removes it from that list when m_database is still set.
 * start() builds a parameter block from the isolation, access and wait settings and asks the
 * attachment for a handle. commit() and rollback() go through finish(), which clears the handle
 * and bumps m_generation only after the engine call succeeds. The retaining forms keep both the
 * handle and the generation.
 */
#include "platform/fb/Transaction.h"

#include "platform/fb/Database.h"
#include "platform/fb/Engine_p.h"

namespace fb {

using namespace Firebird;

Transaction::Transaction(Database &database, Isolation isolation, Access access, LockWait wait)
    : m_database(&database), m_isolation(isolation), m_access(access), m_wait(wait)
{
    database.m_transactions.append(this);
}

Transaction::~Transaction()
{
    // This does nothing when no transaction is active, so destroying an object that was never
    // started or was already ended is quiet.
    rollbackQuietly();
    if (m_database)
        m_database->m_transactions.removeOne(this);
}

Database &Transaction::database() const
{
    // m_database can be null here; a call then throws instead of dereferencing it.
    if (!m_database)
        throw Error(QStringLiteral("The transaction's database no longer exists"));
    return *m_database;
}

void Transaction::start()
{
    // Throws so that an active handle is never overwritten and lost.
    if (m_transaction)
        throw Error(QStringLiteral("The transaction is already active"));
    IAttachment *attachment = database().attachment();
    // The version byte comes first, then access, isolation and wait. The defaults (ReadWrite,
    // ReadCommitted, Wait) give five bytes: version3, write, read_committed, rec_version, wait.
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(m_access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write));
    if (m_isolation == Isolation::ReadCommitted) {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    } else {
        tpb.append(char(isc_tpb_concurrency));
    }
    tpb.append(char(m_wait == LockWait::Wait ? isc_tpb_wait : isc_tpb_nowait));
    m_transaction = detail::call([&](ThrowStatusWrapper *st) {
        return attachment->startTransaction(st, unsigned(tpb.size()),
                                            reinterpret_cast<const unsigned char *>(tpb.constData()));
    });
    // Starting also counts, so a result set opened before an end and restart sees a different
    // generation.
    ++m_generation;
}

void Transaction::commit()
{
    finish(End::Commit);
}

void Transaction::rollback()
{
    finish(End::Rollback);
}

void Transaction::finish(End end)
{
    ITransaction *transaction = handle();
    detail::call([&](ThrowStatusWrapper *st) {
        if (end == End::Commit)
            transaction->commit(st);
        else
            transaction->rollback(st);
    });
    // When commit or rollback throws, this line is not reached: the handle stays, the transaction
    // still reports active, and the generation is unchanged.
    m_transaction = nullptr;
    ++m_generation;
}

void Transaction::rollbackQuietly() noexcept
{
    if (!m_transaction)
        return;
    ITransaction *transaction = m_transaction;
    // If the rollback itself fails, the handle is released so that it is still let go.
    if (!detail::tryCall([&](CheckStatusWrapper *st) { transaction->rollback(st); }))
        transaction->release();
    m_transaction = nullptr;
    ++m_generation;
}

void Transaction::commitRetaining()
{
    ITransaction *transaction = handle();
    // The generation stays as it is, because result sets opened in this transaction remain valid.
    detail::call([&](ThrowStatusWrapper *st) { transaction->commitRetaining(st); });
}

void Transaction::rollbackRetaining()
{
    ITransaction *transaction = handle();
    detail::call([&](ThrowStatusWrapper *st) { transaction->rollbackRetaining(st); });
}

ITransaction *Transaction::handle() const
{
    if (!m_transaction)
        throw Error(QStringLiteral("The transaction is not active"));
    return m_transaction;
}

} // namespace fb
