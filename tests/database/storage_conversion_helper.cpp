// A storage conversion in a process of its own, for the tests that stop one half-way and for
// measuring one by hand:
//   storage_conversion_helper build LIBRARY BOOKS
//   storage_conversion_helper convert LIBRARY tofiles|todatabase MOUNT [--empty] [--delete] [--pause-at K]
// "convert" prints "book DONE/TOTAL" before each book and, with --pause-at, stops for good
// before book K+1 (printing "paused") until it is killed. It ends with the time taken.
#include "ConversionLibrary.h"
#include "database/StorageConversion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "build") {
        QElapsedTimer timer;
        timer.start();
        makeConversionLibrary(args[1], args[2].toInt());
        std::printf("built %d books in %lld ms\n", args[2].toInt(), timer.elapsed());
        return 0;
    }
    if (args.size() < 4 || args[0] != "convert") {
        std::fprintf(stderr, "usage: storage_conversion_helper build LIBRARY BOOKS | convert LIBRARY "
                             "tofiles|todatabase MOUNT [--empty] [--delete] [--pause-at K]\n");
        return 2;
    }
    StorageConversionParams params;
    params.library = libraryParams(args[1]);
    params.direction = args[2] == "tofiles" ? StorageConversionParams::Direction::ToFiles
                                            : StorageConversionParams::Direction::ToDatabase;
    params.MountPoint = args[3];
    params.EmptyField = args.contains("--empty");
    params.DeleteSources = args.contains("--delete");
    const int pauseIndex = int(args.indexOf("--pause-at"));
    const int pauseAt = pauseIndex > 0 && pauseIndex + 1 < args.size() ? args[pauseIndex + 1].toInt() : -1;

    TStorageConversion conversion(params);
    QObject::connect(&conversion, &TStorageConversion::Progress, [pauseAt](int done, int total, const QString &) {
        std::printf("book %d/%d\n", done, total);
        if (done == pauseAt) {
            std::printf("paused\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(60);
        }
        std::fflush(stdout);
    });
    QElapsedTimer timer;
    timer.start();
    const StorageConversionResult result = conversion.Run();
    std::printf("%s: %d books in %lld ms\n", result.Completed ? "completed" : "failed", result.Books, timer.elapsed());
    if (!result.Error.isEmpty())
        std::fprintf(stderr, "%s\n", result.Error.toUtf8().constData());
    return result.Completed && result.Error.isEmpty() ? 0 : 1;
}
