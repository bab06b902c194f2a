#include "support/KilledSchemaChange.h"

#include "support/SqlTestHelpers.h"

#include "platform/fb/Database.h"

#include <QProcess>

#include <gtest/gtest.h>

bool killedSchemaChange(const QString &path, SchemaChange change, int writes)
{
    static const char *const names[] = {"search", "genres", "journal", "key"};
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(SCHEMA_CHANGE_CHILD),
                {path, QString::number(writes), QString::fromLatin1(names[int(change)])});
    if (!child.waitForFinished(60000)) {
        ADD_FAILURE() << "schema_change_child did not end";
        child.kill();
        child.waitForFinished();
        return false;
    }
    if (child.exitStatus() == QProcess::CrashExit)
        return true;
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput().trimmed(), QByteArray("done"));
    return false;
}

bool holdsOrphanedPages(fb::Database &db)
{
    return scalar(db, "SELECT COUNT(*) FROM RDB$PAGES P WHERE P.RDB$RELATION_ID IS NOT NULL AND NOT EXISTS "
                      "(SELECT * FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)")
               .toInt()
           > 0;
}

void breakKeysOf(const QString &libraryPath)
{
    fb::ConnectParams params;
    params.database = libraryPath;
    // The writes of the creation that leave its pages recorded and its table not: the first few
    // write nothing of it yet, so the kill comes a little later each time until one does.
    for (int writes = 4; writes <= 64; writes += 4) {
        if (!killedSchemaChange(libraryPath, SchemaChange::KeyedTable, writes))
            break;
        fb::Database db;
        db.attach(params);
        if (holdsOrphanedPages(db))
            return;
    }
    ADD_FAILURE() << "no kill left the library unable to make keys";
}
