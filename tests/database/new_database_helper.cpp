// A database creation in a process of its own, for the tests that stop one half-way:
//   new_database_helper PATH
// It builds a database for PATH and, with the first table made, prints "building" and waits there
// until it is killed.
#include "database/LibraryTemplate.h"
#include "database/NewDatabaseFile.h"
#include "platform/fb/Database.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: new_database_helper PATH\n");
        return 2;
    }
    fb::ConnectParams params;
    params.database = args[0];
    database::createDatabaseFile(params, database::kLibraryPageSize, [](fb::Database &db) {
        db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
        std::printf("building\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    });
    return 1;
}
