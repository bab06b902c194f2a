#pragma once
// Schema changes cut short by a kill at a page write of the engine, as a kill or a power cut
// stops a program in the middle of one (schema_change_child), and what such a kill leaves.
#include <QString>

namespace fb {
class Database;
}

// The changes schema_change_child makes: a library's search table or genre groups' book counts,
// a portal's import journal, or a table with a primary key (as an earlier version made the
// library's lock during an import).
enum class SchemaChange { SearchTable, GenreCounts, ImportJournal, KeyedTable };

// Runs the change on the database file in a process of its own that kills itself when the
// engine is about to make its `writes`-th page write; no connection of this process may hold
// the file. True when the process was killed, false when the change completed first; a child
// that fails otherwise fails the test.
bool killedSchemaChange(const QString &path, SchemaChange change, int writes);

// True when the engine records pages for a table id that no table has: what a table creation
// cut short by a kill leaves behind, and what keeps a table made next from ever getting a key.
bool holdsOrphanedPages(fb::Database &db);

// Leaves the library file in the state a kill inside the creation of a keyed table leaves: it
// opens and reads, but no table made next can get a key. Fails the test when no kill does.
void breakKeysOf(const QString &libraryPath);
