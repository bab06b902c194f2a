#include "database/BookSearchTable.h"

#include "database/SqlScripts.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace database {
namespace {

// Whether the catalogue holds an object of this name in the given system table.
bool catalogueHolds(fb::Database &library, const char *table, const char *column, const char *name)
{
    fb::Transaction read(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement lookup(library, read,
                         QStringLiteral("select 1 from %1 where %2 = :name").arg(QLatin1String(table), QLatin1String(column)));
    lookup.setString(QStringLiteral("name"), QString::fromLatin1(name));
    lookup.open();
    const bool found = lookup.fetch();
    lookup.close();
    read.commit();
    return found;
}

bool triggerExists(fb::Database &library, const char *name)
{
    return catalogueHolds(library, "rdb$triggers", "rdb$trigger_name", name);
}

} // namespace

void EnsureBookSearchTable(fb::Database &library)
{
    // The script makes this trigger last, in the transaction that commits the rows.
    if (triggerExists(library, "BOOK_SEARCH_AD"))
        return;
    if (triggerExists(library, "BOOK_SEARCH_AIU"))
        library.executeImmediate(QStringLiteral("drop trigger BOOK_SEARCH_AIU"));
    if (catalogueHolds(library, "rdb$relations", "rdb$relation_name", "BOOK_SEARCH"))
        library.executeImmediate(QStringLiteral("drop table BOOK_SEARCH"));
    if (catalogueHolds(library, "rdb$functions", "rdb$function_name", "BOOK_SEARCH_TEXT"))
        library.executeImmediate(QStringLiteral("drop function BOOK_SEARCH_TEXT"));
    library.executeScript(sqlScript(QStringLiteral("book-search.sql")));
}

} // namespace database
