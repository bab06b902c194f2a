#include "database/SchemaObjects.h"

#include "database/SqlScripts.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace database {
namespace {

struct KindNames
{
    const char *table;
    const char *column;
    const char *drop;
};

KindNames namesOf(SchemaObject::Kind kind)
{
    switch (kind) {
    case SchemaObject::Kind::Table:
        return {"rdb$relations", "rdb$relation_name", "drop table"};
    case SchemaObject::Kind::Trigger:
        return {"rdb$triggers", "rdb$trigger_name", "drop trigger"};
    case SchemaObject::Kind::Procedure:
        return {"rdb$procedures", "rdb$procedure_name", "drop procedure"};
    case SchemaObject::Kind::Function:
        break;
    }
    return {"rdb$functions", "rdb$function_name", "drop function"};
}

} // namespace

bool SchemaHolds(fb::Database &db, SchemaObject object)
{
    const KindNames names = namesOf(object.kind);
    fb::Transaction read(db, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement lookup(db, read, QStringLiteral("select 1 from %1 where %2 = :name")
                                       .arg(QLatin1String(names.table), QLatin1String(names.column)));
    lookup.setString(QStringLiteral("name"), QString::fromLatin1(object.name));
    lookup.open();
    const bool found = lookup.fetch();
    lookup.close();
    read.commit();
    return found;
}

void ApplySchemaScript(fb::Database &db, const char *lastTrigger, std::initializer_list<SchemaObject> madeBefore,
                       const QString &scriptName)
{
    if (SchemaHolds(db, {SchemaObject::Kind::Trigger, lastTrigger}))
        return;
    for (const SchemaObject &object : madeBefore)
        if (SchemaHolds(db, object))
            db.executeImmediate(QString::fromLatin1(namesOf(object.kind).drop) + u' ' + QString::fromLatin1(object.name));
    db.executeScript(sqlScript(scriptName));
}

} // namespace database
