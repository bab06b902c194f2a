#pragma once
// Where the program keeps its own files: the writable program folder (settings, portal, default
// library, temporary files, error log) and the folder of the read-only files it ships (Language/,
// skins/, plugins/).
#include <QString>

struct ProgramFolders {
    QString data;   // with a trailing separator
    QString shared; // with a trailing separator
};

// Decides both folders from the executable's folder, SHELVISTA_HOME (`home`, may be empty) and
// the user's data folder (`userDataDir`, XDG_DATA_HOME). The data folder is `home` when it is set;
// else the executable's folder when the shipped files lie beside it (a build tree or a copy
// unpacked in one folder); else `userDataDir`/shelvista, as for an installed program. The shared
// files are taken from the first of `home`, the executable's folder (only when `home` is not set)
// and the installation's share/shelvista (beside bin/) that holds a Language folder; failing all,
// from the data folder.
// Nothing is created here.
ProgramFolders resolveProgramFolders(const QString &exeDir, const QString &home, const QString &userDataDir);

// The folders of this run: SHELVISTA_HOME, the executable's folder and XDG_DATA_HOME (or
// ~/.local/share) as above. The data folder is created when it is missing.
ProgramFolders programFolders();
