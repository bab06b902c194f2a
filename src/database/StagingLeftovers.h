#pragma once
// The staging files (".NAME.importing" beside a book's place) that an import interrupted between
// writing a book's file and moving it onto its place left under the mount point.
#include <QString>

namespace fb {
class Database;
}

// Looks at every staging file under the mount point (symbolic links are neither followed nor
// touched). One whose NAME no BOOK row holds belonged to a book that never got in: it is removed.
// One whose NAME a row holds while no file lies there is that book's file, committed but not yet
// moved: it is moved onto its place. One whose row's file is there is left alone. Returns the
// number of staging files removed or moved. A library that cannot be asked (not connected, an
// error) stops the tidying quietly; the next run tries again.
int ClearStagingLeftovers(fb::Database &library, const QString &MountPoint);
