#pragma once
// A new portal database (the list of known libraries and the import's work tables) built from
// the script the program carries.
#include "platform/fb/ConnectParams.h"

#include <QString>

namespace database {

// The page size of a new portal, the library's: the import writes a queue row and a log row for
// every file, and each page they fill is a synchronous write at its group's commit; with these
// pages an import writes less than half the pages it writes with 4 KB ones.
constexpr int kPortalPageSize = 16384;
// The pages of a new portal that the engine keeps in memory.
constexpr int kPortalPageBuffers = 512;

// Creates the portal file at path (a local path or "host:path" on a server) with its one shipped entry, "База по
// умолчанию" of 19 April 2005, whose location is defaultLibraryPath: the library a first start
// opens. base gives the user, password and role; its database, dialect and charset are ignored
// (the portal is dialect 1, charset UTF8). All or nothing, like a new library: an existing file
// is refused and left as it is, and a creation that fails halfway removes its file.
void createPortal(const QString &path, const QString &defaultLibraryPath,
                  const fb::ConnectParams &base);

} // namespace database
