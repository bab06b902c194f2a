#pragma once
// The one line that tells a user which library could not be opened and what to do about it.
#include <QString>

#include <exception>

namespace database {

// "The library could not be opened: "<name>" - <reason>", translated, where the reason says what
// the user can fix: the server user or password in the settings, a server that is not running
// or not reachable, a file that is missing (on the server), a file that cannot be read (with the
// system's reason), a file that may not be written (read-only), a library file cut short, a file
// that is no library, or a database that is not a library (NotALibrary). Any other failure gives
// the first line of its own text. The password never appears in it.
QString LibraryOpenFailure(const QString &databaseName, const std::exception &error);

} // namespace database
