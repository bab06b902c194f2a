#pragma once
// Faults built into a test library, so that an import fails at a chosen statement.

namespace fb {
class Database;
}

// Adds a trigger that refuses every BOOK_GENRE row of genre sf_humor, so that a book of that
// genre fails at its last statement. Made before the first import prepares its statements.
void failGenreSfHumor(fb::Database &library);
