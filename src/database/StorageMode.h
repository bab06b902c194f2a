#pragma once
// Where a library keeps its books, as its one VERINFO row records it: mode 0 inside the database,
// mode 1 as files under the mount point.
#include <QString>

namespace fb {
class Database;
class Transaction;
}

namespace database {

// The statement that records the mode and the mount point, with the parameters :mode and :mount.
QString storageModeUpdate();

// Records the mode and the mount point in the active transaction; the caller commits.
void writeStorageMode(fb::Database &db, fb::Transaction &tr, int mode, const QString &mount);

} // namespace database
