// An import run in a process of its own, for the tests that kill it at any moment: the program
// folder given holds the settings file that names the library; the queue is imported one file to
// a commit, and "counted" is written for each file reported.
// Arguments: the program folder, the storage mode (0 or 1), the mount point.
#include "core/UApp.h"
#include "core/UStruct.h"
#include "database/UDMLibrary.h"
#include "import/ImportRun.h"
#include "import/UScannerData.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SHELVISTA_HOME", argv[1]);
    QApplication application(argc, argv);
    App = new TApp;
    App->WorkMode = QByteArray(argv[2]).toInt();
    App->MountPoint = QString::fromLocal8Bit(argv[3]);
    Struct = new TStruct;
    DMLibrary = new TDMLibrary;
    TScannerData data(*DMLibrary);
    data.ReadSettings();
    data.Connect();
    data.Tfound.open();
    TImportRun run(data);
    run.Threads = 1;
    run.GroupSize = 1;
    run.OnCounted = [](int) {
        std::fputs("counted\n", stdout);
        std::fflush(stdout);
    };
    run.Run();
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    return 0;
}
