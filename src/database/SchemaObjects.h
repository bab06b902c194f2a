#pragma once
// Whether a database's catalogue already holds an object, for the parts of the schema that a
// library or a portal made by an older program gets when it is next used.
namespace fb {
class Database;
}

namespace database {

// True when the system table `table` has a row whose `column` is `name` (an upper-case object
// name, e.g. SchemaHolds(db, "rdb$triggers", "rdb$trigger_name", "BOOK_SEARCH_AD")).
// Throws fb::Error when the engine cannot read the catalogue.
bool SchemaHolds(fb::Database &db, const char *table, const char *column, const char *name);

} // namespace database
