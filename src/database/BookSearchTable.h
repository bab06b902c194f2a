#pragma once
// The narrow table that the search reads in place of BOOK, made in a new library and added to a
// library made before it existed.
namespace fb {
class Database;
}

namespace database {

// Makes BOOK_SEARCH and the function that writes its text, fills it from BOOK and puts the
// triggers on BOOK that keep it in step, unless a completed run already did. What an
// interrupted run left is dropped and made again.
// Throws fb::Error when the engine refuses (a user without the right to change the schema).
void EnsureBookSearchTable(fb::Database &library);

} // namespace database
