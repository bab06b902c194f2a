#include "database/LibraryLock.h"

#include "database/SchemaObjects.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"

namespace database {

namespace {

// The table with its one row. Two programs may make it at once: the one that loses finds it made.
void ensureLockRow(fb::Database &library)
{
    if (!SchemaHolds(library, {SchemaObject::Kind::Table, "LIBRARY_LOCK"})) {
        try {
            library.executeImmediate(
                QStringLiteral("CREATE TABLE LIBRARY_LOCK (ID INTEGER NOT NULL PRIMARY KEY)"));
        } catch (const fb::Error &) {
            if (!SchemaHolds(library, {SchemaObject::Kind::Table, "LIBRARY_LOCK"}))
                throw;
        }
    }
    fb::Transaction work(library);
    work.start();
    fb::Statement count(library, work,
                        QStringLiteral("SELECT COUNT(*) FROM LIBRARY_LOCK WHERE ID = 1"));
    count.open();
    const bool present = count.fetch() && count.value(0).toInt() > 0;
    count.close();
    if (present) {
        work.commit();
        return;
    }
    try {
        fb::Statement(library, work, QStringLiteral("INSERT INTO LIBRARY_LOCK (ID) VALUES (1)"))
            .execute();
        work.commit();
    } catch (const fb::Error &) {
        // Inserted by another program at the same time.
        work.rollback();
    }
}

} // namespace

LibraryLock::LibraryLock(fb::Database &library)
    : Library(library),
      Holder(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadWrite,
             fb::Transaction::LockWait::NoWait)
{
}

LibraryLock::~LibraryLock()
{
    Release();
}

bool LibraryLock::TryTake()
{
    if (Holder.isActive())
        return true;
    ensureLockRow(Library);
    Holder.start();
    try {
        const QString take = QStringLiteral("UPDATE LIBRARY_LOCK SET ID = ID WHERE ID = 1");
        fb::Statement(Library, Holder, take).execute();
    } catch (const fb::Error &e) {
        Release();
        if (fb::isLockConflict(e))
            return false;
        throw;
    }
    return true;
}

void LibraryLock::Release() noexcept
{
    if (!Holder.isActive())
        return;
    try {
        Holder.rollback();
    } catch (const std::exception &) {
        // The connection is gone, and the lock with it.
    }
}

} // namespace database
