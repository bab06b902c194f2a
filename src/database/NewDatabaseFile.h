#pragma once
// Making a database file that is either complete or not there at all.
#include "platform/fb/ConnectParams.h"

#include <functional>

namespace fb {
class Database;
}

namespace database {

// Creates a new database file with the params (dialect and default charset) and page size,
// locally or on a server ("host:path"), attaches to it and lets fill build its contents. An
// existing file is refused and left as it is. A local file is built under a hidden name beside
// it (".NAME.building-…", marked as this creation's by files::OwnerMark) and takes its name only
// when complete, so that a program stopped half-way never leaves a half-made database under that
// name. The hidden files that stopped creations left in the folder are removed first; those of
// creations still running stay. When anything fails after the file was made, the file is
// removed (a server's file is dropped through the engine) and the error leaves as fb::Error (or
// std::runtime_error for a failure outside the engine) saying so. A file that takes the name
// while the database is built is left as it is, and the built database is removed.
void createDatabaseFile(const fb::ConnectParams &params, int pageSize,
                        const std::function<void(fb::Database &)> &fill);

// Removes from folder the hidden building files, and their marks, of every creation that ended
// without finishing (its process killed or gone); those of creations still running stay.
void removeStoppedCreations(const QString &folder);

// After a local creation of path failed: true when a database now stands at path, put there
// meanwhile by another process's creation (a second start of the program on the same folder),
// once every creation of path still running has ended, so that what stands there is complete.
// False when there is no file at path.
bool awaitOtherCreation(const QString &path);

} // namespace database
