#include "database/PortalTemplate.h"

#include "database/ImportJournal.h"
#include "database/NewDatabaseFile.h"
#include "database/SqlScripts.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDateTime>

namespace database {
namespace {

void insertDefaultEntry(fb::Database &db, const QString &libraryPath)
{
    fb::Transaction transaction(db);
    transaction.start();
    fb::Statement insert(db, transaction,
                         QStringLiteral("INSERT INTO TBL_PORTAL (ID, NOTE, BASE_PATH, DATE_CREATE) "
                                        "VALUES (1, :NOTE, :BASE_PATH, :DATE_CREATE)"));
    insert.setString(QStringLiteral("NOTE"), QStringLiteral("База по умолчанию"));
    insert.setString(QStringLiteral("BASE_PATH"), libraryPath);
    insert.setTimestamp(QStringLiteral("DATE_CREATE"), QDateTime(QDate(2005, 4, 19), QTime(0, 0)));
    insert.execute();
    transaction.commit();
}

} // namespace

void createPortal(const QString &path, const QString &defaultLibraryPath,
                  const fb::ConnectParams &base)
{
    fb::ConnectParams params = base;
    params.database = path;
    params.dialect = 1;
    params.charset = fb::Charset::Utf8;
    // The queue and the log grow with every file imported and are read a few rows at a time: the
    // engine's default cache of 2 048 of the portal's large pages would hold 32 MB of them.
    params.pageBuffers = kPortalPageBuffers;
    const QString schema = sqlScript(QStringLiteral("portal.sql"));
    createDatabaseFile(params, kPortalPageSize, [&](fb::Database &db) {
        db.executeScript(schema);
        EnsureImportJournal(db);
        insertDefaultEntry(db, defaultLibraryPath);
    });
}

} // namespace database
