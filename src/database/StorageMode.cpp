#include "database/StorageMode.h"

#include "platform/fb/Statement.h"

namespace database {

QString storageModeUpdate()
{
    return QStringLiteral("Update verinfo\nset mode=:mode,\nmount=:mount");
}

void writeStorageMode(fb::Database &db, fb::Transaction &tr, int mode, const QString &mount)
{
    fb::Statement update(db, tr, storageModeUpdate());
    update.setInt(QStringLiteral("mode"), mode);
    update.setString(QStringLiteral("mount"), mount);
    update.execute();
}

} // namespace database
