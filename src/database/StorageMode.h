#pragma once
// Where a library keeps its books, as its one VERINFO row records it: mode 0 inside the database,
// mode 1 as files under the mount point.
#include <QString>

namespace fb {
class Database;
class Transaction;
}

namespace database {

// What VERINFO names: the mode (0 or 1) and the mount point of mode 1.
struct StorageRecord
{
    int Mode = 0;
    QString MountPoint;
};

// Reads VERINFO in the transaction; a library without a row is in mode 0 without a mount point,
// and any mode but 0 is mode 1.
StorageRecord readStorageMode(fb::Database &db, fb::Transaction &tr);

// Records the mode and the mount point in the active transaction; the caller commits.
void writeStorageMode(fb::Database &db, fb::Transaction &tr, int mode, const QString &mount);

} // namespace database
