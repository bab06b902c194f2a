// What opening a library does for an import that was interrupted, in a process of its own that
// is killed while it moves the staged book files onto their places: the first file is moved, and
// the process ends as the second one is about to be.
//   reconcile_import_helper PROGRAM_FOLDER LIBRARY MOUNT
// The program folder holds the portal with the import's journal; the library keeps its books as
// files under MOUNT.
#include "core/UApp.h"
#include "database/ImportJournal.h"
#include "database/UDMLibrary.h"
#include "platform/fb/Database.h"

#include <QApplication>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>

// The program's own calls reach this copy in place of the C library's.
extern "C" int rename(const char *from, const char *to) noexcept
{
    static int stagedMoves = 0;
    const char suffix[] = ".importing";
    const size_t length = std::strlen(from);
    if (length >= sizeof suffix - 1 && std::strcmp(from + length - (sizeof suffix - 1), suffix) == 0
        && ++stagedMoves == 2)
        std::raise(SIGKILL);
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SHELVISTA_HOME", argv[1]);
    QApplication application(argc, argv);
    App = new TApp;
    const QString library = QString::fromLocal8Bit(argv[2]);
    fb::Database portalConnection;
    portalConnection.attach(TDMLibrary::PortalParams());
    fb::Database libraryConnection;
    libraryConnection.attach(TDMLibrary::LibraryParams(library));
    database::ReconcileInterruptedImport(portalConnection, libraryConnection, library, 1,
                                         QString::fromLocal8Bit(argv[3]));
    return 0;
}
