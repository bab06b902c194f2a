#include "database/SchemaObjects.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace database {

bool SchemaHolds(fb::Database &db, const char *table, const char *column, const char *name)
{
    fb::Transaction read(db, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement lookup(db, read,
                         QStringLiteral("select 1 from %1 where %2 = :name").arg(QLatin1String(table), QLatin1String(column)));
    lookup.setString(QStringLiteral("name"), QString::fromLatin1(name));
    lookup.open();
    const bool found = lookup.fetch();
    lookup.close();
    read.commit();
    return found;
}

} // namespace database
