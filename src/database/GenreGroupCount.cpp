#include "database/GenreGroupCount.h"

#include "database/SchemaObjects.h"
#include "database/SqlScripts.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace database {
namespace {

struct SchemaObject
{
    const char *table;
    const char *column;
    const char *name;
    const char *drop;
};

// What the script makes before its last trigger, dropped in the opposite order.
constexpr SchemaObject MadeBeforeLast[] = {
    {"rdb$triggers", "rdb$trigger_name", "BOOK_GENRE_GROUP_COUNT", "drop trigger BOOK_GENRE_GROUP_COUNT"},
    {"rdb$procedures", "rdb$procedure_name", "GENRE_GROUP_COUNT_FOLD", "drop procedure GENRE_GROUP_COUNT_FOLD"},
    {"rdb$procedures", "rdb$procedure_name", "GENRE_GROUP_BOOKS", "drop procedure GENRE_GROUP_BOOKS"},
    {"rdb$procedures", "rdb$procedure_name", "GENRE_GROUP_LINK_CHANGED", "drop procedure GENRE_GROUP_LINK_CHANGED"},
    {"rdb$relations", "rdb$relation_name", "GENRE_GROUP_COUNT", "drop table GENRE_GROUP_COUNT"},
};

} // namespace

void EnsureGenreGroupCount(fb::Database &library)
{
    // The script makes this trigger last, in the transaction that commits its first row.
    if (SchemaHolds(library, "rdb$triggers", "rdb$trigger_name", "GENRE_GROUP_COUNT_GENRE"))
        return;
    for (const SchemaObject &object : MadeBeforeLast)
        if (SchemaHolds(library, object.table, object.column, object.name))
            library.executeImmediate(QString::fromLatin1(object.drop));
    library.executeScript(sqlScript(QStringLiteral("genre-group-count.sql")));
}

void FoldGenreGroupCount(fb::Database &library)
{
    // A snapshot: the fold replaces exactly the rows it summed.
    fb::Transaction fold(library, fb::Transaction::Isolation::Snapshot);
    fold.start();
    fb::Statement(library, fold, QStringLiteral("execute procedure GENRE_GROUP_COUNT_FOLD")).execute();
    fold.commit();
    // The rows folded away are garbage that the next reader of the table would clear, the Genres
    // page when the library is next opened; read once here, they go now.
    fb::Transaction sweep(library);
    sweep.start();
    fb::Statement rows(library, sweep, QStringLiteral("select count(*) from GENRE_GROUP_COUNT"));
    rows.open();
    rows.fetch();
    rows.close();
    sweep.commit();
}

} // namespace database
