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

// The same for a database on a server, which only the engine can delete: through the
// connection that filled it when that still works, else through a new one.
QString serverRemovalNote(fb::Database &db, const fb::ConnectParams &params)
{
    try {
        if (!db.isConnected())
            db.attach(params);
        db.dropDatabase();
        return QStringLiteral("The new database \"%1\" could not be completed and was removed: ")
            .arg(params.database);
    } catch (const fb::Error &) {
        return QStringLiteral("The new database \"%1\" could not be completed and could not be "
                              "removed either; delete it on the server: ")
            .arg(params.database);
    }
}

// Removes the half-made database and says what became of it.
QString discard(fb::Database &db, const fb::ConnectParams &params)
{
    if (params.isServer())
        return serverRemovalNote(db, params);
    try {
        db.detach();
    } catch (const fb::Error &) {
        // The engine has let go of the file all the same.
    }
    return removalNote(params.database);
}

} // namespace

void createDatabaseFile(const fb::ConnectParams &params, int pageSize,
                        const std::function<void(fb::Database &)> &fill)
{
    // Refuses an existing file, which then stays untouched (the engine refuses it on a server).
    fb::Database::create(params, pageSize);
    fb::Database db;
    try {
        db.attach(params);
        fill(db);
        db.detach();
    } catch (const fb::Error &e) {
        throw e.withPrefix(discard(db, params));
    } catch (const std::exception &e) {
        throw std::runtime_error((discard(db, params) + QString::fromLocal8Bit(e.what())).toStdString());
    }
}

} // namespace database
