#pragma once
// The parts of the schema that a library or a portal made by an older program gets when it is
// next used: whether its catalogue already holds an object, and a script applied all or nothing.
#include <QString>

#include <initializer_list>

namespace fb {
class Database;
}

namespace database {

// An object of the schema by its kind and its upper-case name.
struct SchemaObject
{
    enum class Kind { Table, Trigger, Procedure, Function };
    Kind kind;
    const char *name;
};

// True when the database's catalogue holds the object.
// Throws fb::Error when the engine cannot read the catalogue.
bool SchemaHolds(fb::Database &db, SchemaObject object);

// Frees the pages that the engine recorded for a table whose creation a kill cut short: until
// they go, a table made next gets their id and can never have an index or a key. Nothing when
// there are none. Throws fb::Error when the engine refuses (a user without the right to change
// the schema).
void ReleaseOrphanedPages(fb::Database &db);

// Runs the shipped script `scriptName` unless the trigger it makes last, in the transaction that
// commits its rows, is there: that trigger marks a completed run. What an interrupted run left of
// the objects the script makes before it (`madeBefore`, dropped in their order) goes first, and
// so do the pages that the engine recorded for a table whose creation a kill cut short (they
// would keep the script's tables from getting their keys). A kill at any point leaves the
// database to a next run that completes.
// Throws fb::Error when the engine refuses (a user without the right to change the schema).
void ApplySchemaScript(fb::Database &db, const char *lastTrigger, std::initializer_list<SchemaObject> madeBefore,
                       const QString &scriptName);

} // namespace database
