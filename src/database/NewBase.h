#pragma once
// A new library file made from the template, with its storage mode and mount point recorded in
// it. Never over an existing file.
#include "platform/fb/ConnectParams.h"

#include <QString>

struct NewBaseParams
{
    // The new file's path; blanks around it are dropped.
    QString Path;
    // 0: books inside the database; 1: files under MountPoint.
    int WorkMode = 0;
    QString MountPoint;
    // The account to create and attach with (its database is ignored).
    fb::ConnectParams account;
};

struct NewBaseResult
{
    bool Created = false;
    // Why nothing was made: one of the untranslated message keys "Enter path and filname",
    // "Select mount point", "The file already exists" or "Database connection failed".
    QString Message;
    // The engine's or the file system's own words for a failure, when there are any.
    QString Detail;
    // The trimmed path of the new library.
    QString LibraryPath;
};

// Checks the path and the mount point first (a blank path, a file-system library without mount
// point and an existing file are refused before anything is made), creates the library from the
// template and writes mode and mount point (empty for mode 0) into its VERINFO row. The path may
// be "host:path" on a server. A failure after the file was made removes it again (a server's is
// dropped).
NewBaseResult CreateNewBase(const NewBaseParams &params);
