#pragma once
// The number of books of each genre group, which triggers on the genre links keep up to date so
// that the Genres page need not count every link of the library; made in a new library and
// added to a library made before it existed.
namespace fb {
class Database;
}

namespace database {

// Makes GENRE_GROUP_COUNT with its procedures and the triggers on BOOK_GENRE and GENRE that keep
// it, unless a completed run already did. What an interrupted run left is dropped and made again.
// The counts of a library that gets the table here are taken at the next FoldGenreGroupCount.
// Throws fb::Error when the engine refuses (a user without the right to change the schema).
void EnsureGenreGroupCount(fb::Database &library);

// Replaces the rows that the writers added for each group by one holding their sum, and counts
// the books of every group anew after a change of the genre catalogue, and clears away the rows
// it replaced, so that the next reader of the counts does not. Writers may go on meanwhile; the
// rows they add stay. Throws fb::Error when the engine refuses (a read-only user,
// or another fold of the same rows at the same time): the counts stay right all the same.
void FoldGenreGroupCount(fb::Database &library);

} // namespace database
