// A database creation in a process of its own, for the tests that stop one half-way or race it:
//   new_database_helper PATH
// It builds a database for PATH and, with the first table made, prints "building" and waits there
// until it is killed.
//   new_database_helper PATH race
// It builds a library's tables for PATH, prints "building", waits until another creation of PATH
// is building beside it, and then finishes first, while the other one is still at work.
#include "database/LibraryTemplate.h"
#include "database/NewDatabaseFile.h"
#include "database/SqlScripts.h"
#include "platform/fb/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

void sayBuilding()
{
    std::printf("building\n");
    std::fflush(stdout);
}

// Another creation of the same name has marked its building file.
bool anotherIsBuilding(const QFileInfo &target)
{
    const QString pattern = u'.' + target.fileName() + QStringLiteral(".building-*.owner");
    const QStringList marks = QDir(target.path()).entryList({pattern}, QDir::Files | QDir::Hidden);
    return marks.size() > 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && !(args.size() == 2 && args[1] == QStringLiteral("race"))) {
        std::fprintf(stderr, "usage: new_database_helper PATH [race]\n");
        return 2;
    }
    fb::ConnectParams params;
    params.database = args[0];
    if (args.size() == 2) {
        const QString schema = database::sqlScript(QStringLiteral("library.sql"));
        database::createDatabaseFile(params, database::kLibraryPageSize, [&](fb::Database &db) {
            db.executeScript(schema);
            sayBuilding();
            while (!anotherIsBuilding(QFileInfo(params.database)))
                QThread::msleep(2);
        });
        return 0;
    }
    database::createDatabaseFile(params, database::kLibraryPageSize, [](fb::Database &db) {
        db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
        sayBuilding();
        for (;;)
            QThread::sleep(60);
    });
    return 1;
}
