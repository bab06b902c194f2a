#include "database/NewDatabaseFile.h"

#include "platform/fb/Database.h"
#include "platform/fb/Error.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace database {
namespace {

// What the caller learns when the new file had to go again.
QString removalNote(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (QFile::remove(path) || !QFile::exists(path))
        return QStringLiteral("The new database \"%1\" could not be completed and was removed: ")
            .arg(shown);
    return QStringLiteral("The new database \"%1\" could not be completed and could not be "
                          "removed either; delete it by hand: ")
        .arg(shown);
}

} // namespace

void createDatabaseFile(const fb::ConnectParams &params, int pageSize,
                        const std::function<void(fb::Database &)> &fill)
{
    if (params.isServer())
        throw fb::Error(QStringLiteral("A new database is made as a local file, not on a server: "
                                       "\"%1\"")
                            .arg(params.database));
    // Refuses an existing file, which then stays untouched.
    fb::Database::create(params, pageSize);
    try {
        fb::Database db;
        db.attach(params);
        fill(db);
        db.detach();
    } catch (const fb::Error &e) {
        throw fb::Error(removalNote(params.database) + e.message(), e.sqlCode(), e.gdsCode());
    } catch (const std::exception &e) {
        throw std::runtime_error(
            (removalNote(params.database) + QString::fromLocal8Bit(e.what())).toStdString());
    }
}

} // namespace database
