/*
 * Reads and records the storage mode and mount point held in VERINFO, inside a transaction the
 * caller supplies.
 */
#include "database/StorageMode.h"

#include "platform/fb/Statement.h"

namespace database {

StorageRecord readStorageMode(fb::Database &db, fb::Transaction &tr)
{
    fb::Statement query(db, tr, QStringLiteral("select mode, mount from verinfo"));
    query.open();
    StorageRecord record;
    // Only the first row is read; with no row the record keeps mode 0 and an empty mount.
    if (query.fetch()) {
        // A NULL mode counts as 0, and any other nonzero value, such as 2, becomes 1.
        record.Mode = query.isNull(0) || query.value(0).toInt() == 0 ? 0 : 1;
        record.MountPoint = record.Mode == 0 ? QString() : query.value(1).toString();
    }
    query.close();
    return record;
}

void writeStorageMode(fb::Database &db, fb::Transaction &tr, int mode, const QString &mount)
{
    // With no where clause, every VERINFO row gets the new mode and mount.
    fb::Statement update(db, tr, QStringLiteral("Update verinfo\nset mode=:mode,\nmount=:mount"));
    update.setInt(QStringLiteral("mode"), mode);
    update.setString(QStringLiteral("mount"), mount);
    update.execute();
}

} // namespace database
