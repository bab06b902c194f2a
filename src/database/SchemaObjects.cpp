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

// A table made and dropped again: it takes the table id whose pages a cut-short creation left.
const SchemaObject SpareTable{SchemaObject::Kind::Table, "SHELVISTA_SPARE_TABLE"};

// True when the catalogue records pages for a table id that no table has. A table creation that
// a kill cut short leaves them: the next table made gets that id, and no index can ever be made
// on it ("cannot create index"), so no key either.
bool holdsOrphanedPages(fb::Database &db)
{
    fb::Transaction read(db, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement pages(db, read,
                        QStringLiteral("select first 1 1 from rdb$pages p where p.rdb$relation_id is not null "
                                       "and not exists (select * from rdb$relations r "
                                       "where r.rdb$relation_id = p.rdb$relation_id)"));
    pages.open();
    const bool found = pages.fetch();
    pages.close();
    read.commit();
    return found;
}

void dropObject(fb::Database &db, SchemaObject object)
{
    db.executeImmediate(QString::fromLatin1(namesOf(object.kind).drop) + u' ' + QString::fromLatin1(object.name));
}

} // namespace

// Dropping a table frees every page recorded for its id, the orphans among them. Each round
// takes one id; a kill in a round leaves at most its own to the next one.
void ReleaseOrphanedPages(fb::Database &db)
{
    if (SchemaHolds(db, SpareTable))
        dropObject(db, SpareTable);
    for (int round = 0; round < 16 && holdsOrphanedPages(db); ++round) {
        db.executeImmediate(QStringLiteral("create table %1 (X integer)").arg(QLatin1String(SpareTable.name)));
        dropObject(db, SpareTable);
    }
}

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
    ReleaseOrphanedPages(db);
    for (const SchemaObject &object : madeBefore)
        if (SchemaHolds(db, object))
            dropObject(db, object);
    db.executeScript(sqlScript(scriptName));
}

} // namespace database
