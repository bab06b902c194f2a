#pragma once
// Whether a database that the engine opened is a library of this program: asked before anything
// is added to it, so that a user's other database named in the library list is left as it was.
#include <QString>

#include <stdexcept>

namespace fb {
class Database;
}

namespace database {

// A database that lacks tables every library has. Its text names the missing tables.
class NotALibrary : public std::runtime_error
{
public:
    explicit NotALibrary(const QString &missingTables);
};

// Throws NotALibrary unless the database holds every table that the lists of an open library
// read (books, authors, series, genres, users, read marks, notes, grades and the version row).
// Reads the catalogue only. Throws fb::Error when the engine cannot read it.
void RequireLibrary(fb::Database &db);

} // namespace database
