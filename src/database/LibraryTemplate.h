#pragma once
// A new, empty library database built from the scripts the program carries: the schema with its
// procedures, the genre catalogue, the version row and the user "owner" with an empty password.
#include "platform/fb/ConnectParams.h"

#include <QString>

namespace database {

// The page size of a new library.
constexpr int kLibraryPageSize = 16384;

// Creates the library file at path (a local path or "host:path" on a server). base gives the user, password and role to
// create it with; its database, dialect and charset are ignored (a library is dialect 3, charset
// NONE holding code page 1251). Its version row records the storage mode and mount point
// (StorageMode.h). All or nothing: an existing file is refused and left byte-identical, and a
// creation that fails halfway removes its file before the error (fb::Error, or
// std::runtime_error) leaves.
void createLibrary(const QString &path, const fb::ConnectParams &base, int mode = 0,
                   const QString &mount = QString());

} // namespace database
