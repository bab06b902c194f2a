#include "database/NewDatabaseFile.h"

#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/files/OwnerMark.h"
#include "platform/text/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace database {
namespace {

// What the caller learns when the new file had to go again; shown is the name the caller asked for.
QString removalNote(const QString &path, const QString &shownName)
{
    const QString shown = QDir::toNativeSeparators(shownName);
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
QString discard(fb::Database &db, const fb::ConnectParams &params, const QString &shownName)
{
    if (params.isServer())
        return serverRemovalNote(db, params);
    try {
        db.detach();
    } catch (const fb::Error &) {
        // The engine has let go of the file all the same.
    }
    return removalNote(params.database, shownName);
}

// Creates the database params name and fills it; a failure removes it again and names it as
// shownName in the error.
void build(const fb::ConnectParams &params, int pageSize, const std::function<void(fb::Database &)> &fill,
           const QString &shownName)
{
    fb::Database::create(params, pageSize);
    fb::Database db;
    try {
        db.attach(params);
        fill(db);
        db.detach();
    } catch (const fb::Error &e) {
        throw e.withPrefix(discard(db, params, shownName));
    } catch (const std::exception &e) {
        throw std::runtime_error((discard(db, params, shownName) + QString::fromLocal8Bit(e.what())).toStdString());
    }
}

// A name beside path that no file has yet, which nobody takes for the database itself: a program
// that stops while building leaves a hidden file of this name, never a database under path.
QString buildingName(const QString &path)
{
    const QFileInfo target(path);
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return target.dir().filePath(u'.' + target.fileName() + QStringLiteral(".building-") + random);
}

// The building files in folder whose names match building (the file's name, without the mark's
// suffix, is its first capture), each as its path without the suffix; a mark alone counts too.
QStringList buildingsIn(const QString &folder, const QRegularExpression &building)
{
    QStringList found;
    std::error_code error;
    std::filesystem::directory_iterator entries(text::encodePath(folder).toStdString(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const QString name =
            text::decodePath(QByteArray::fromStdString(entries->path().filename().native()));
        const QRegularExpressionMatch match = building.match(name);
        if (match.hasMatch() && !found.contains(QDir(folder).filePath(match.captured(1))))
            found << QDir(folder).filePath(match.captured(1));
    }
    return found;
}

// Marks the building file as this creation's while it runs, so that a later creation tells it
// from a file left by one that died.
std::unique_ptr<files::OwnerMark> markAsBuilding(const QString &building, const QString &path)
{
    try {
        return std::make_unique<files::OwnerMark>(building);
    } catch (const std::runtime_error &e) {
        throw fb::Error(QStringLiteral("The new database \"%1\" was not made: %2.")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(e.what())));
    }
}

// Moves the finished database to its name, unless a file came there in the meantime.
void moveIntoPlace(const QString &built, const QString &path)
{
    if (QFile::rename(built, path))
        return;
    const QString shown = QDir::toNativeSeparators(path);
    const QString reason = QFileInfo::exists(path) || QFileInfo(path).isSymLink()
                               ? QStringLiteral("another file of that name appeared meanwhile and was left as it is")
                               : QStringLiteral("it could not be moved to its name");
    QFile::remove(built);
    throw fb::Error(QStringLiteral("The new database \"%1\" was not made: %2.").arg(shown, reason));
}

} // namespace

void removeStoppedCreations(const QString &folder)
{
    // A mark alone is left when its creation ended just before the building file was made.
    static const QRegularExpression buildingFile(
        QStringLiteral("^(\\..+\\.building-[0-9a-z]+)(%1)?$")
            .arg(QRegularExpression::escape(files::OwnerMarkSuffix)));
    for (const QString &building : buildingsIn(folder, buildingFile))
        files::removeUnlessOwned(building);
}

bool awaitOtherCreation(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return false;
    const QRegularExpression marked(QStringLiteral("^(\\.%1\\.building-[0-9a-z]+)%2$")
                                        .arg(QRegularExpression::escape(target.fileName()),
                                             QRegularExpression::escape(files::OwnerMarkSuffix)));
    for (const QString &building : buildingsIn(target.path(), marked))
        files::waitUntilReleased(building);
    return true;
}

void createDatabaseFile(const fb::ConnectParams &params, int pageSize,
                        const std::function<void(fb::Database &)> &fill)
{
    // The engine refuses an existing database on a server, which can only be built in place.
    if (params.isServer()) {
        build(params, pageSize, fill, params.database);
        return;
    }
    if (QFileInfo::exists(params.database) || QFileInfo(params.database).isSymLink())
        throw fb::Error(QStringLiteral("The database file \"%1\" already exists; it was left as it is.")
                            .arg(QDir::toNativeSeparators(params.database)));
    removeStoppedCreations(QFileInfo(params.database).path());
    // Built under a name of its own and moved to its name only when complete.
    fb::ConnectParams building = params;
    building.database = buildingName(params.database);
    const std::unique_ptr<files::OwnerMark> mark = markAsBuilding(building.database, params.database);
    build(building, pageSize, fill, params.database);
    moveIntoPlace(building.database, params.database);
}

} // namespace database
