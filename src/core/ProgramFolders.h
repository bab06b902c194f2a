#pragma once
// Where the program keeps its own files: the writable program folder (settings, portal, default
// library, temporary files, error log) and the folder of the read-only files it ships (Language/,
// skins/, plugins/).
#include <QString>

struct ProgramFolders {
    QString data;   // with a trailing separator
    QString shared; // with a trailing separator
};

// Decides both folders from the executable's folder, SHELVISTA_HOME (`home`, may be empty), the
// user's data folder (`userDataDir`, XDG_DATA_HOME) and SHELVISTA_SHARED (`shared`, may be empty).
// The data folder is `home` when it is set; else the executable's folder when the shipped files lie
// beside it (a build tree or a copy unpacked in one folder); else `userDataDir`/shelvista, as for
// an installed program. The shared files are taken from `shared` when it is set (a set of one's
// own, as tests use); else from the first of the executable's folder and the installation's
// share/shelvista (beside bin/) that holds a Language folder, whatever `home` says; failing both,
// from the data folder. Nothing is created here.
ProgramFolders resolveProgramFolders(const QString &exeDir, const QString &home, const QString &userDataDir,
                                     const QString &shared);

// The folders of this run: SHELVISTA_HOME, the executable's folder, XDG_DATA_HOME (or
// ~/.local/share) and SHELVISTA_SHARED as above. The data folder is created when it is missing.
ProgramFolders programFolders();
