#include "import/FolderScan.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "import/UScannerData.h"
#include "fb2/UZipUnzip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// FOUNDED.FILENAME holds no longer path; such a file could only fail the insert and end the
// search for everyone else.
constexpr int MaxQueuedPath = 1024;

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
    Visited.clear();
    TScannerCounters &counters = Data.Counters;
    counters.StopRequested = false;
    counters.Running = true;
    const auto idle = qScopeGuard([&counters] { counters.Running = false; });
    counters.CountReady(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    Data.Tfound.open();
    try {
        LoadQueued();
        // An empty folder name would make the walk start at the root of the disk.
        if (Folder.trimmed().isEmpty())
            return;
        Visited.insert(QFileInfo(Folder).canonicalFilePath());
        WalkFolder(Folder);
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
        const QString canonical = QFileInfo(name).canonicalFilePath();
        if (!canonical.isEmpty())
            Queued.insert(canonical);
    }
}

void TFolderScan::WalkFolder(const QString &folder)
{
    // The Stop button, and the rest of the windows, are served here once per folder.
    QCoreApplication::processEvents();
    const QString path = TApp::AddTrailingBackslash(folder);
    if (OnFolder)
        OnFolder(path);
    // A folder that cannot be listed simply yields no entries.
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (!Data.Counters.StopRequested && entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        if (entry.isDir()) {
            // A linked folder may lead back up the tree or anywhere else on the disk.
            if (!Subfolders || entry.isSymLink())
                continue;
            const QString canonical = entry.canonicalFilePath();
            if (!canonical.isEmpty() && !Visited.contains(canonical)) {
                Visited.insert(canonical);
                WalkFolder(entry.filePath());
            }
            continue;
        }
        // Sockets, fifos, devices and dangling links are no files to import; opening a fifo
        // would even hang the search.
        if (!entry.isFile())
            continue;
        const QString canonical = entry.canonicalFilePath();
        if (canonical.isEmpty() || canonical.size() > MaxQueuedPath || Queued.contains(canonical)
            || !Matches(canonical))
            continue;
        Queue(canonical);
    }
}

bool TFolderScan::Matches(const QString &path) const
{
    if (path.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive))
        return true;
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) && ArchiveHoldsFb2(path);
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
