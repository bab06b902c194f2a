// How fast the import takes a folder of books into a new library, and how much memory it needs.
//
//   import_benchmark N [--mode 0|1] [--size KB] [--threads T]
//       makes N FB2 files (bodies of about KB kilobytes, 100 by default) in a temporary folder
//   import_benchmark --folder PATH [--mode 0|1] [--threads T]
//       takes the books of an existing folder
//
// --threads T: the threads that prepare files ahead of the library writes, as the import run
// takes them (0, the default, one per processor core, at most four, six from eight cores on; 1 all
// the work on one thread).
// --group N, --group-ms T: commit the books in groups of at most N files or T milliseconds
// instead of the import run's own rhythm.
// Ctrl+C (SIGINT) stops the search or the run as the Stop button does: the file in hand is
// finished, the figures so far are printed, and the program ends.
//
// Either way a new library and portal are made in a temporary program folder, and the folder
// search and the import run of the import tool fill the library without windows, in storage mode
// 0 (books in the database) or 1 (books as files under a mount point in the temporary folder),
// which the library records as one made by the program does.
// Printed: the files, the time of the search and of the run, books per second, the peak memory of
// the process during both (VmHWM), the pages the engine wrote to the library and to the portal
// (each a synchronous write), and the files by result code. The temporary folder follows
// TMPDIR, so the same run can be measured on another disk.
#include "SyntheticBooks.h"

#include "core/UApp.h"
#include "core/UFrmLogo.h"
#include "core/UStruct.h"
#include "core/Uerrmess.h"
#include "database/LibraryTemplate.h"
#include "database/UDMLibrary.h"
#include "import/FolderScan.h"
#include "import/ImportPipeline.h"
#include "import/ImportRun.h"
#include "import/UScannerData.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

const char *const ResultNames[] = {"added",          "bad archive", "XML error", "parse error",
                                   "duplicate",      "database error", "still waiting", "updated"};

// Nobody is there to answer: messages go to the error stream, questions are answered No.
class ConsolePrompter : public ui::Prompter
{
public:
    bool confirm(const QString &text, QWidget *) override
    {
        say("question", text);
        return false;
    }
    void warning(const QString &text, QWidget *) override { say("warning", text); }
    void error(const QString &text, QWidget *) override { say("error", text); }
    void information(const QString &text, QWidget *) override { say("information", text); }
    void message(const QString &text, QWidget *) override { say("message", text); }
    QString openFileName(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    QString folder(const QString &, const QString &, QWidget *) override { return {}; }

private:
    static void say(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "[%s] %s\n", kind, qPrintable(text));
    }
};

struct Options
{
    int count = 0;
    int mode = 0;
    int sizeKb = 100;
    int threads = 0;
    int group = 0;
    int groupMs = 0;
    QString folder;
};

// SIGINT writes a byte here; the event loop, which the search and the run let through once per
// folder and once per file, reads it and asks them to stop.
int signalPipe[2] = {-1, -1};

void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    // A second Ctrl+C ends the program at once.
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGINT, &plain, nullptr);
}

void catchInterrupt()
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot make the signal pipe");
    struct sigaction handler = {};
    handler.sa_handler = onInterrupt;
    sigemptyset(&handler.sa_mask);
    sigaction(SIGINT, &handler, nullptr);
}

constexpr const char *UsageText =
    "usage: import_benchmark N [--mode 0|1] [--size KB] [--threads T] [--group N] [--group-ms T]\n"
    "       import_benchmark --folder PATH [--mode 0|1] [--threads T] [--group N] [--group-ms T]\n"
    "       import_benchmark --help\n";

// Asked for (--help): the usage on the standard output, success. Otherwise the complaint and the
// usage on the error output, failure.
[[noreturn]] void usage(const QString &complaint = {}, bool asked = false)
{
    if (asked) {
        std::fputs(UsageText, stdout);
        std::exit(0);
    }
    if (!complaint.isEmpty())
        std::fprintf(stderr, "import_benchmark: %s\n", qPrintable(complaint));
    std::fputs(UsageText, stderr);
    std::exit(2);
}

Options parse(const QStringList &args)
{
    Options options;
    bool ok = true;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        const auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                usage();
            return args[++i];
        };
        if (arg == u"--help" || arg == u"-h")
            usage({}, true);
        else if (arg == u"--mode")
            options.mode = next().toInt(&ok);
        else if (arg == u"--size")
            options.sizeKb = next().toInt(&ok);
        else if (arg == u"--threads")
            options.threads = next().toInt(&ok);
        else if (arg == u"--group")
            options.group = next().toInt(&ok);
        else if (arg == u"--group-ms")
            options.groupMs = next().toInt(&ok);
        else if (arg == u"--folder")
            options.folder = next();
        else if (!arg.startsWith(u"-") && options.count == 0)
            options.count = arg.toInt(&ok);
        else
            usage(QStringLiteral("unknown argument \"%1\"").arg(arg));
        if (!ok)
            usage(QStringLiteral("\"%1\" is not a number").arg(args[i]));
    }
    if (!options.folder.isEmpty() && !QFileInfo(options.folder).isDir())
        usage(QStringLiteral("\"%1\" is not a folder").arg(options.folder));
    if ((options.count <= 0) == options.folder.isEmpty() || (options.mode != 0 && options.mode != 1)
        || options.sizeKb <= 0 || options.threads < 0)
        usage();
    return options;
}

// A field of /proc/self/status in megabytes.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// From here on VmHWM counts the peak anew (writing 5 to clear_refs resets it).
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += it.nextFileInfo().size();
    return total;
}

std::map<int, int> foundedByCode(fb::Database &portal)
{
    fb::Transaction transaction(portal);
    transaction.start();
    fb::Statement query(portal, transaction, QStringLiteral("SELECT FB2, COUNT(*) FROM FOUNDED GROUP BY FB2"));
    query.open();
    std::map<int, int> counts;
    while (query.fetch())
        counts[query.value(0).toInt()] = query.value(1).toInt();
    query.close();
    transaction.commit();
    return counts;
}

// The pages the engine has written to the database since it was opened in this process, by every
// connection to it (the monitoring tables' figures for the whole database).
qint64 pageWrites(fb::Database &database)
{
    fb::Transaction transaction(database, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    transaction.start();
    fb::Statement query(database, transaction,
                        QStringLiteral("SELECT S.MON$PAGE_WRITES FROM MON$DATABASE D "
                                       "JOIN MON$IO_STATS S ON S.MON$STAT_ID = D.MON$STAT_ID"));
    query.open();
    const qint64 writes = query.fetch() ? query.value(0).toLongLong() : 0;
    query.close();
    transaction.commit();
    return writes;
}

void writeSettings(const QString &home, const QString &library)
{
    QFile ini(home + QStringLiteral("/tomestack.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the settings file");
    ini.write(QStringLiteral("[Common]\nDataBaseFile=%1\n").arg(library).toUtf8());
}

// The storage mode and mount point that the library records, taken as the program takes them
// when it opens a library.
void takeStorageMode(fb::Database &library)
{
    fb::Transaction transaction(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    transaction.start();
    fb::Statement query(library, transaction, QStringLiteral("SELECT MODE, MOUNT FROM VERINFO"));
    query.open();
    const bool recorded = query.fetch();
    App->WorkMode = recorded ? query.value(0).toInt() : 0;
    App->MountPoint = recorded ? query.value(1).toString() : QString();
    query.close();
    transaction.commit();
}

int run(const Options &options)
{
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/import-benchmark-XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error("cannot make the temporary folder");
    const QString home = work.filePath(QStringLiteral("home"));
    const QString library = home + QStringLiteral("/library.fdb");
    const QString mountPoint = work.filePath(QStringLiteral("mount"));
    QDir().mkpath(home);

    std::optional<bench::SyntheticBooks> made;
    QStringList folders{options.folder};
    if (options.folder.isEmpty()) {
        QElapsedTimer timer;
        timer.start();
        made = bench::writeSyntheticBooks(work.filePath(QStringLiteral("sources")), options.count, options.sizeKb);
        // The made-up files go to the disk now, not while the import's forced writes are timed.
        ::sync();
        folders = {made->BooksFolder, made->UpdatesFolder};
        std::printf("generated %d files of about %d KB (%d zipped, %.1f MB in all) in %.1f s\n", made->Files,
                    options.sizeKb, made->Zipped,
                    megabytes(folderBytes(work.filePath(QStringLiteral("sources")))), timer.elapsed() / 1000.0);
    }

    writeSettings(home, library);
    qputenv("SHELVISTA_HOME", home.toUtf8());
    database::createLibrary(library, fb::ConnectParams(), options.mode, options.mode ? mountPoint : QString());
    App = new TApp;
    Struct = new TStruct;
    DMLibrary = new TDMLibrary;
    ConsolePrompter prompter;
    ui::setPrompter(&prompter);

    int exitCode = 0;
    {
        TScannerData data(*DMLibrary);
        data.ReadSettings();
        data.DBMain.attach(TDMLibrary::LibraryParams(library));
        takeStorageMode(data.DBMain);
        data.Connect();
        const int threads = options.threads > 0 ? options.threads : TImportPipeline::DefaultThreads();
        std::printf("library %s, storage mode %d%s, %s\n", qPrintable(library), App->WorkMode,
                    App->WorkMode ? qPrintable(QStringLiteral(", mount point ") + App->MountPoint) : "",
                    qPrintable(threads == 1 ? QStringLiteral("everything on one thread")
                                            : QStringLiteral("%1 threads preparing files").arg(threads)));

        // Installed once the engine has started, so that the run, not the engine, gets Ctrl+C.
        catchInterrupt();
        bool interrupted = false;
        QSocketNotifier interrupt(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(&interrupt, &QSocketNotifier::activated, [&] {
            char bytes[16];
            while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            if (!interrupted)
                std::fprintf(stderr, "interrupted: finishing the file in hand\n");
            interrupted = true;
            data.Counters.StopRequested = true;
        });
        resetPeakMemory();
        const double startMb = statusMegabytes("VmRSS");
        const qint64 libraryWritesBefore = pageWrites(data.DBMain);
        const qint64 portalWritesBefore = pageWrites(DMLibrary->DatabasePortal);

        QElapsedTimer timer;
        timer.start();
        {
            // Made for each search and gone before the run, as the scanner window does it.
            TFolderScan scan(data);
            TQueueBatch batch(data);
            for (const QString &folder : folders)
                if (!interrupted)
                    scan.Search(folder, true, true);
            batch.Commit();
        }
        const double scanSeconds = timer.nsecsElapsed() / 1e9;
        const int queued = data.Counters.FoundCount;
        const double scanPeakMb = statusMegabytes("VmHWM");

        timer.restart();
        TImportRun importRun(data);
        importRun.Threads = threads;
        if (options.group > 0)
            importRun.GroupSize = options.group;
        if (options.groupMs > 0)
            importRun.GroupMilliseconds = options.groupMs;
        // The resident memory after every tenth of the files shows whether it grows with them.
        QStringList residentByFiles;
        const int step = std::max(1, queued / 10);
        int done = 0;
        importRun.OnCounted = [&](int) {
            if (++done % step == 0)
                residentByFiles << QStringLiteral("%1:%2").arg(done).arg(statusMegabytes("VmRSS"), 0, 'f', 0);
        };
        if (!interrupted)
            importRun.Run();
        const double importSeconds = timer.nsecsElapsed() / 1e9;
        const int imported = importRun.Processed();
        const double peakMb = statusMegabytes("VmHWM");
        const qint64 libraryWrites = pageWrites(data.DBMain) - libraryWritesBefore;
        const qint64 portalWrites = pageWrites(DMLibrary->DatabasePortal) - portalWritesBefore;

        std::printf("folder scan : %6d files queued in %8.2f s  (%7.1f files/s)\n", queued, scanSeconds,
                    queued / scanSeconds);
        std::printf("import run  : %6d files imported in %6.2f s  (%7.1f books/s)\n", imported, importSeconds,
                    imported / importSeconds);
        std::printf("both        : %6d files in %16.2f s  (%7.1f books/s)\n", imported, scanSeconds + importSeconds,
                    imported / (scanSeconds + importSeconds));
        std::printf("memory      : VmRSS %.1f MB before the scan; peak (VmHWM since then) %.1f MB after the scan, "
                    "%.1f MB after the run; VmRSS %.1f MB at the end\n",
                    startMb, scanPeakMb, peakMb, statusMegabytes("VmRSS"));
        std::printf("VmRSS (MB) after so many files: %s\n", qPrintable(residentByFiles.join(u' ')));
        std::printf("page writes : library %lld (%.2f a file), portal %lld (%.2f a file), during the scan and the run\n",
                    libraryWrites, double(libraryWrites) / std::max(1, imported), portalWrites,
                    double(portalWrites) / std::max(1, imported));
        std::printf("library     : %.1f MB", megabytes(QFileInfo(library).size()));
        if (App->WorkMode != 0)
            std::printf(", mount point %.1f MB", megabytes(folderBytes(mountPoint)));
        std::printf("\n");

        const std::map<int, int> founded = foundedByCode(DMLibrary->DatabasePortal);
        std::printf("result code         files  counted%s\n", made ? "  expected" : "");
        for (int code = 0; code <= 7; ++code) {
            const int files = founded.count(code) ? founded.at(code) : 0;
            const int counted = code == 6 ? data.Counters.FoundCount : data.Counters.Results[size_t(code)];
            if (files == 0 && counted == 0 && !(made && made->Expected[size_t(code)]))
                continue;
            std::printf("  %d %-15s %6d  %7d", code, ResultNames[code], files, counted);
            if (made)
                std::printf("  %8d", made->Expected[size_t(code)]);
            std::printf("\n");
            if (made && !interrupted && code != 6 && files != made->Expected[size_t(code)])
                exitCode = 1;
        }
        if (interrupted) {
            std::printf("stopped by Ctrl+C: %d of %d queued files imported, the others still wait\n", imported,
                        queued);
            exitCode = 130;
        } else if (exitCode) {
            std::printf("the results differ from what the made-up files should give\n");
        }
        data.Disconnect();
    }

    ui::setPrompter(nullptr);
    delete DMLibrary;
    DMLibrary = nullptr;
    delete Struct;
    Struct = nullptr;
    delete App;
    App = nullptr;
    delete FrmLogo;
    FrmLogo = nullptr;
    delete frmerrmess;
    frmerrmess = nullptr;
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Options options = parse(QCoreApplication::arguments());
    try {
        return run(options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "import_benchmark: %s\n", e.what());
        return 1;
    }
}
