/*
 * Checks that an attached database is a library by reading every relation name from the catalogue
 * in a short read-only transaction and striking each found name off a copy of the fixed table
 * list. Whatever is left over is named in a NotALibrary error.
 */
#include "database/LibraryIdentity.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QStringList>

namespace database {
namespace {

const QStringList LibraryTables = {
    QStringLiteral("BOOK"),     QStringLiteral("AUTOR"),    QStringLiteral("BOOK_AUTOR"), QStringLiteral("SEQUENCES"),
    QStringLiteral("GRGENRE"),  QStringLiteral("GENRE"),    QStringLiteral("BOOK_GENRE"), QStringLiteral("USERS"),
    QStringLiteral("HISTORY"),  QStringLiteral("NOTES"),    QStringLiteral("GRADE"),      QStringLiteral("VERINFO"),
};

} // namespace

NotALibrary::NotALibrary(const QString &missingTables)
    : std::runtime_error(("The database lacks the library's tables " + missingTables).toStdString())
{
}

void RequireLibrary(fb::Database &db)
{
    fb::Transaction read(db, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement tables(db, read,
                         QStringLiteral("select trim(rdb$relation_name) from rdb$relations"));
    tables.open();
    // Each catalogue row removes at most one entry. Names are compared exactly after trim, so a
    // table whose name differs only in case still counts as missing.
    QStringList missing = LibraryTables;
    while (tables.fetch())
        missing.removeOne(tables.value(0).toString());
    tables.close();
    read.commit();
    if (!missing.isEmpty())
        throw NotALibrary(missing.join(QStringLiteral(", ")));
}

} // namespace database
