#pragma once
// Folder housekeeping of the program's working folders.
#include <QString>

namespace files {

// Deletes the regular files directly inside a folder; subfolders and what they hold stay, and a
// link is removed without touching what it points to. Returns how many files could not be deleted.
int deleteFilesIn(const QString &folder);

} // namespace files
