#include "database/NewBase.h"

#include "database/LibraryTemplate.h"
#include "database/NewDatabaseFile.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QFileInfo>

namespace {

void setMode(const fb::ConnectParams &params, int mode, const QString &mount)
{
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    tr.start();
    fb::Statement qSetMode(db, tr, QStringLiteral("Update verinfo\nset mode=:mode,\nmount=:mount"));
    qSetMode.setInt(QStringLiteral("mode"), mode);
    qSetMode.setString(QStringLiteral("mount"), mount);
    qSetMode.execute();
    tr.commit();
}

} // namespace

NewBaseResult CreateNewBase(const NewBaseParams &params)
{
    NewBaseResult result;
    const QString path = params.Path.trimmed();
    const QString mount = params.WorkMode == 0 ? QString() : params.MountPoint.trimmed();
    if (path.isEmpty())
        return {false, QStringLiteral("Enter path and filname"), {}, {}};
    if (params.WorkMode != 0 && mount.isEmpty())
        return {false, QStringLiteral("Select mount point"), {}, {}};
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return {false, QStringLiteral("The file already exists"), path, {}};
    fb::ConnectParams connection = params.account;
    connection.database = path;
    try {
        database::createLibrary(path, connection);
    } catch (const fb::Error &e) {
        return {false, QStringLiteral("Database connection failed"), e.message(), {}};
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Database connection failed"), QString::fromUtf8(e.what()), {}};
    }
    try {
        connection.dialect = 3;
        connection.charset = fb::Charset::None1251;
        setMode(connection, params.WorkMode == 0 ? 0 : 1, mount);
    } catch (const fb::Error &e) {
        // The file is ours and incomplete: it goes, on a server too.
        database::removeNewDatabase(connection);
        return {false, QStringLiteral("Database connection failed"), e.message(), {}};
    }
    return {true, {}, {}, path};
}
