#include "database/BookSearchTable.h"

#include "database/SchemaObjects.h"
#include "database/SqlScripts.h"
#include "platform/fb/Database.h"

namespace database {
namespace {

bool triggerExists(fb::Database &library, const char *name)
{
    return SchemaHolds(library, "rdb$triggers", "rdb$trigger_name", name);
}

} // namespace

void EnsureBookSearchTable(fb::Database &library)
{
    // The script makes this trigger last, in the transaction that commits the rows.
    if (triggerExists(library, "BOOK_SEARCH_AD"))
        return;
    if (triggerExists(library, "BOOK_SEARCH_AIU"))
        library.executeImmediate(QStringLiteral("drop trigger BOOK_SEARCH_AIU"));
    if (SchemaHolds(library, "rdb$relations", "rdb$relation_name", "BOOK_SEARCH"))
        library.executeImmediate(QStringLiteral("drop table BOOK_SEARCH"));
    if (SchemaHolds(library, "rdb$functions", "rdb$function_name", "BOOK_SEARCH_TEXT"))
        library.executeImmediate(QStringLiteral("drop function BOOK_SEARCH_TEXT"));
    library.executeScript(sqlScript(QStringLiteral("book-search.sql")));
}

} // namespace database
