/*
 * Makes the book-search schema by handing its object names and the script book-search.sql to
 * ApplySchemaScript.
 */
#include "database/BookSearchTable.h"

#include "database/SchemaObjects.h"

namespace database {

void EnsureBookSearchTable(fb::Database &library)
{
    using Kind = SchemaObject::Kind;
    ApplySchemaScript(library, "BOOK_SEARCH_AD",
                      {{Kind::Trigger, "BOOK_SEARCH_AIU"}, {Kind::Table, "BOOK_SEARCH"}, {Kind::Function, "BOOK_SEARCH_TEXT"}},
                      QStringLiteral("book-search.sql"));
}

} // namespace database
