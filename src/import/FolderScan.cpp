#include "import/FolderScan.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "import/WorkingFiles.h"
#include "fb2/UZipUnzip.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/text/FileNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

namespace {

// FOUNDED.FILENAME and ERRORS.FILENAME hold no longer path; such a file could only fail the
// insert and end the search for everyone else, so it gets a log row instead.
constexpr int MaxQueuedPath = 1024;

// The path cut in its middle to what ERRORS.FILENAME holds: its beginning and its end, where the
// file's name is, around a "…".
QString ShortenedPath(const QString &path)
{
    constexpr int head = 200;
    return path.left(head) + QChar(0x2026) + path.right(MaxQueuedPath - head - 1);
}

// The path with every link and "." or ".." resolved, read by its bytes (text::encodePath) so that
// a name that is not valid UTF-8 resolves too; empty when the path does not exist.
QString CanonicalPath(const QString &path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(NativePath(path), error);
    return error ? QString() : text::decodePath(QByteArray::fromStdString(canonical.native()));
}

} // namespace

TFolderScan::TFolderScan(TScannerData &data)
    : Data(data)
{
}

void TFolderScan::Search(const QString &Folder, bool IncludeSubfolders, bool SelectOnFound)
{
    Subfolders = IncludeSubfolders;
    Tick = SelectOnFound;
    Queued.clear();
    Logged = false;
    Visited.clear();
    TScannerCounters &counters = Data.Counters;
    counters.StopRequested = false;
    counters.Running = true;
    const auto idle = qScopeGuard([&counters] { counters.Running = false; });
    counters.CountReady(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    Data.Tfound.open();
    try {
        LoadQueued();
        LoadLogged();
        // An empty folder name would make the walk start at the root of the disk.
        if (Folder.trimmed().isEmpty())
            return;
        const QString canonical = CanonicalPath(Folder);
        Visited.insert(canonical);
        WalkFolder(Folder, canonical);
        ShowLogged();
    } catch (...) {
        // A row whose insert failed is left in the buffer unposted; it must not linger there.
        if (Data.Tfound.state() != data::DataSet::State::Browse)
            Data.Tfound.cancel();
        throw;
    }
}

void TFolderScan::LoadQueued()
{
    data::DataSet &found = Data.Tfound;
    found.fetchAll();
    for (int row = 0; row < found.recordCount(); ++row) {
        const QString name = found.value(row, "FILENAME").toString();
        Queued.insert(name);
        // Rows queued by hand or by an older search may name the file by another path.
        const QString canonical = CanonicalPath(name);
        if (!canonical.isEmpty())
            Queued.insert(canonical);
    }
}

void TFolderScan::LoadLogged()
{
    data::DataSet logged(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    logged.setSql({"SELECT ERRDETAIL FROM ERRORS WHERE FB2 = 5"});
    logged.setFetchAllOnOpen(true);
    logged.open();
    for (int row = 0; row < logged.recordCount(); ++row)
        for (const QString &line : logged.value(row, "ERRDETAIL").toString().split(QStringLiteral("\r\n")))
            if (line.size() > MaxQueuedPath)
                Queued.insert(line);
    logged.close();
}

void TFolderScan::WalkFolder(const QString &folder, const QString &canonicalFolder)
{
    namespace fs = std::filesystem;
    // The Stop button, and the rest of the windows, are served here once per folder.
    QCoreApplication::processEvents();
    const QString path = TApp::AddTrailingBackslash(folder);
    if (OnFolder)
        OnFolder(path);
    // Listed by the names' bytes, so that a name in another encoding than UTF-8 is found too. A
    // folder that cannot be listed simply yields no entries.
    std::error_code error;
    fs::directory_iterator entries(NativePath(folder), error);
    for (; !error && !Data.Counters.StopRequested && entries != fs::directory_iterator();
         entries.increment(error)) {
        const fs::directory_entry &entry = *entries;
        std::error_code statusError;
        const fs::file_status status = entry.status(statusError);
        const QString entryPath = text::decodePath(QByteArray::fromStdString(entry.path().native()));
        if (fs::is_directory(status)) {
            // A linked folder may lead back up the tree or anywhere else on the disk.
            if (!Subfolders || entry.is_symlink(statusError))
                continue;
            const QString canonical = CanonicalPath(entryPath);
            if (!canonical.isEmpty() && !Visited.contains(canonical)) {
                Visited.insert(canonical);
                WalkFolder(entryPath, canonical);
            }
            continue;
        }
        // Sockets, fifos, devices and dangling links are no files to import; opening a fifo
        // would even hang the search.
        if (!fs::is_regular_file(status))
            continue;
        // A file that is no link lies in the folder itself: its canonical path is the folder's
        // and its name, without asking the file system for every part of the path again.
        const bool linked = entry.is_symlink(statusError) || statusError || canonicalFolder.isEmpty();
        const QString canonical =
            linked ? CanonicalPath(entryPath)
                   : canonicalFolder + (canonicalFolder.endsWith(u'/') ? QString() : QStringLiteral("/"))
                         + text::decodePath(QByteArray::fromStdString(entry.path().filename().native()));
        if (canonical.isEmpty() || Queued.contains(canonical) || !Matches(canonical))
            continue;
        if (canonical.size() > MaxQueuedPath)
            LogUnqueueable(canonical);
        else
            Queue(canonical);
    }
}

bool TFolderScan::Matches(const QString &path) const
{
    if (path.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive))
        return true;
    // An archive that cannot be read is queued too, so that its import says what is wrong with
    // it; only a readable archive without a book is no book file.
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
           && ExamineArchive(path) != ArchiveContent::NoFb2Book;
}

void TFolderScan::Queue(const QString &canonicalPath)
{
    data::DataSet &found = Data.Tfound;
    found.append();
    found.setField("FILENAME", canonicalPath);
    found.setField("CONVERT", Tick ? 1 : 0);
    found.setField("FB2", int(irReady));
    found.setField("DATEFOUND", QDateTime::currentDateTime());
    found.post();
    Queued.insert(canonicalPath);
    ++Data.Counters.FoundCount;
    ++Data.Counters.FoundTotal;
    if (OnQueued)
        OnQueued(canonicalPath);
}

void TFolderScan::LogUnqueueable(const QString &canonicalPath)
{
    FileImportOutcome outcome;
    outcome.ResultCode = irDatabaseError;
    outcome.Description = App->Translate(QStringLiteral("Error updating database:")) + u' '
                          + App->Translate(QStringLiteral("The path is longer than 1024 characters"));
    outcome.Details = QStringList{canonicalPath};
    fb::Database &portal = Data.DM.DatabasePortal;
    fb::Transaction transaction(portal);
    transaction.start();
    fb::Statement row(portal, transaction, LogRowSql());
    SetLogValues(row, outcome);
    row.setString(QStringLiteral("FILENAME"), ShortenedPath(canonicalPath));
    row.setTimestamp(QStringLiteral("DATEPROCESS"), QDateTime::currentDateTime());
    row.setValue(QStringLiteral("FILEDATE"), QVariant());
    row.execute();
    transaction.commit();
    Queued.insert(canonicalPath);
    ++Data.Counters.Results[irDatabaseError];
    Logged = true;
}

void TFolderScan::ShowLogged()
{
    data::DataSet &log = Data.tErrors;
    if (!Logged || !log.isOpen())
        return;
    log.close();
    log.open();
    log.last();
}
