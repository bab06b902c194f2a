#include "database/GenreGroupCount.h"

#include "database/SchemaObjects.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace database {

void EnsureGenreGroupCount(fb::Database &library)
{
    using Kind = SchemaObject::Kind;
    ApplySchemaScript(library, "GENRE_GROUP_COUNT_GENRE",
                      {{Kind::Trigger, "BOOK_GENRE_GROUP_COUNT"},
                       {Kind::Procedure, "GENRE_GROUP_COUNT_FOLD"},
                       {Kind::Procedure, "GENRE_GROUP_BOOKS"},
                       {Kind::Procedure, "GENRE_GROUP_LINK_CHANGED"},
                       {Kind::Table, "GENRE_GROUP_COUNT"}},
                      QStringLiteral("genre-group-count.sql"));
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
