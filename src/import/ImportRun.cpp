#include "import/ImportRun.h"

#include "core/UApp.h"
#include "core/UErrLog.h"
#include "database/GenreGroupCount.h"
#include "database/ImportJournal.h"
#include "database/IndexStatistics.h"
#include "database/LibraryLock.h"
#include "database/StagingLeftovers.h"
#include "database/StorageMode.h"
#include "database/UDMLibrary.h"
#include "fb2/UBookRead.h"
#include "import/ImportPipeline.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/Prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// One ticked file of the run, from its start until its group is committed and reported.
struct TImportRun::Entry
{
    qint64 FoundedId = 0;
    QString FileName;
    FileImportOutcome Outcome;
    QDateTime Processed;
    // Its import is over: its outcome waits only for the commit.
    bool Done = false;
    // Its log row, once written; and the result code it was written with.
    qint64 ErrorId = 0;
    int WrittenCode = irReady;
    // Its working folder stays until the book is committed.
    PreparedFile File;
};

TImportRun::TImportRun(TScannerData &data)
    : Data(data)
{
}

void TImportRun::Run()
{
    ProcessedCount = 0;
    TScannerCounters &counters = Data.Counters;
    counters.StopRequested = false;
    counters.Running = true;
    const auto idle = qScopeGuard([&counters] { counters.Running = false; });
    try {
        WalkQueue();
    } catch (const fb::Error &e) {
        ReopenAfterFailure();
        if (!fb::isConnectionLost(e))
            throw;
        StopOnLostConnection(e);
        return;
    } catch (...) {
        ReopenAfterFailure();
        throw;
    }
    ReopenQueue();
    ReopenLog();
    if (ProcessedCount > 0 && Data.DBMain.isConnected()) {
        try {
            database::RefreshStaleIndexStatistics(Data.DBMain);
        } catch (const std::exception &) {
            // Only the speed of the browse lists depends on it; the books are in.
        }
        try {
            database::FoldGenreGroupCount(Data.DBMain);
        } catch (const std::exception &) {
            // The counts stay right unfolded; the next open folds them.
        }
    }
}

void TImportRun::ReopenAfterFailure() noexcept
{
    // The error that ended the run is the one to report; a queue or a log that cannot be
    // reopened after it adds nothing.
    try {
        ReopenQueue();
        ReopenLog();
    } catch (...) {
    }
}

void TImportRun::StopOnLostConnection(const fb::Error &error)
{
    // The files of the group not committed and all after them keep their tick for a run on a
    // new connection; the broken one goes, so that the next run connects anew.
    Data.DBMain.abandon();
    if (ErrLog)
        ErrLog->Append(QStringLiteral("ImportRun"), QStringLiteral("TImportRun.Run"),
                       App->Translate("Database connection failed"), error.message());
    ui::prompter().error(App->Translate("Database connection failed"));
}

bool TImportRun::WaitForLibrary(database::LibraryLock &lock)
{
    bool waiting = false;
    while (!lock.TryTake()) {
        if (!waiting && OnWaiting)
            OnWaiting();
        waiting = true;
        // The Stop button stays served while the run waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (Data.Counters.StopRequested)
            return false;
        QThread::msleep(200);
    }
    return true;
}

void TImportRun::TakeStorageMode()
{
    fb::Transaction read(Data.DBMain, fb::Transaction::Isolation::ReadCommitted,
                         fb::Transaction::Access::ReadOnly);
    read.start();
    const database::StorageRecord record = database::readStorageMode(Data.DBMain, read);
    read.commit();
    App->WorkMode = record.Mode;
    App->MountPoint = record.MountPoint;
}

void TImportRun::PrepareMountPoint()
{
    if (App->WorkMode == 0)
        return;
    if (App->MountPoint.isEmpty() || !QDir().mkpath(App->MountPoint))
        throw std::runtime_error(
            (App->Translate("Unable to create directory") + QLatin1Char(' ') + App->MountPoint).toStdString());
    App->MountPoint = TApp::AddTrailingBackslash(App->MountPoint);
}

void TImportRun::WalkQueue()
{
    LastDone = 0;
    data::DataSet &found = Data.Tfound;
    if (!found.isOpen()) {
        ui::prompter().warning(App->Translate("List of file is empty!"));
        return;
    }
    try {
        Data.Connect();
    } catch (const std::exception &) {
        // Every file would fail the same way and lose its tick: nothing is processed.
        ui::prompter().message(App->Translate("Database connection failed"));
        return;
    }
    // Held until the run ends: another import or a conversion of the library waits meanwhile.
    database::LibraryLock lock(Data.DBMain);
    if (!WaitForLibrary(lock))
        return;
    TakeStorageMode();
    PrepareMountPoint();
    std::optional<StagingMark> staging;
    if (App->WorkMode != 0) {
        ClearStagingLeftovers(Data.DBMain, App->MountPoint);
        staging.emplace(Data.DBMain, App->MountPoint);
    }

    std::vector<qint64> ids;
    QStringList files;
    found.fetchAll();
    for (int row = 0; row < found.recordCount(); ++row) {
        if (found.value(row, "CONVERT").toInt() == 0)
            continue;
        ids.push_back(found.value(row, "FOUNDEDID").toLongLong());
        files << found.value(row, "FILENAME").toString();
    }
    if (files.isEmpty())
        return;

    // The queue rows and the log rows of a group are written in one portal transaction just before
    // the library commits the group's books, and the journal names those books: should the run
    // end between the two commits, opening the library again finds which books got in and sets
    // their rows right (database::ReconcileImportJournal). Once the books are in, the rows of the
    // files whose outcome the commit changed are written again and the journal is emptied.
    fb::Database &portal = Data.DM.DatabasePortal;
    database::EnsureImportJournal(portal);
    fb::Transaction portalWork(portal);
    portalWork.start();
    fb::Statement markFound(portal, portalWork,
                            QStringLiteral("UPDATE FOUNDED SET FB2 = :FB2, CONVERT = 0 WHERE FOUNDEDID = :FOUNDEDID"));
    fb::Statement logRow(portal, portalWork, LogRowSql());
    fb::Statement relog(portal, portalWork,
                        QStringLiteral("UPDATE ERRORS SET FB2 = :FB2, ERRDESCRIPT = :ERRDESCRIPT, BOOKINLIB = "
                                       ":BOOKINLIB, ERRDETAIL = :ERRDETAIL WHERE ERRORID = :ERRORID"));
    fb::Statement journal(portal, portalWork, database::JournalFileSql());
    fb::Statement clearJournal(portal, portalWork, database::ForgetRunSql());
    const QString journalName = database::JournalLibraryName(Data.DataBaseFile);

    const int threads = Threads > 0 ? Threads : TImportPipeline::DefaultThreads();
    // Enough files ahead for the workers to go on while a group is committed.
    TImportPipeline pipeline(files, TFileImport::PrepareSettings(), threads, std::max(32, 8 * threads));
    // The entries outlive the import, whose unfinished group still writes into their outcomes
    // when an error leaves the run.
    std::vector<std::unique_ptr<Entry>> group;
    TFileImport import(Data);
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    const auto markQueued = [&](const Entry &entry) {
        markFound.setInt("FB2", entry.Outcome.ResultCode);
        markFound.setInt("FOUNDEDID", entry.FoundedId);
        markFound.execute();
    };
    // The rows of every file done and not yet written, and the journal of their books; committed.
    const auto writeRows = [&] {
        bool journaled = false;
        for (const std::unique_ptr<Entry> &entry : group) {
            if (!entry->Done || entry->ErrorId != 0)
                continue;
            const FileImportOutcome &outcome = entry->Outcome;
            entry->WrittenCode = outcome.ResultCode;
            markQueued(*entry);
            SetLogValues(logRow, outcome);
            logRow.setString("FILENAME", entry->FileName);
            logRow.setTimestamp("DATEPROCESS", entry->Processed);
            logRow.setValue("FILEDATE", outcome.FileDate.isValid() ? QVariant(outcome.FileDate) : QVariant());
            logRow.execute();
            entry->ErrorId = logRow.value(0).toLongLong();
            if (outcome.BookId != 0) {
                journal.setInt("FOUNDEDID", entry->FoundedId);
                journal.setInt("ERRORID", entry->ErrorId);
                journal.setInt("BOOKID", outcome.BookId);
                journal.setString("LIBRARY", journalName);
                journal.execute();
                journaled = true;
            }
        }
        portalWork.commitRetaining();
        return journaled;
    };
    // Once the library's commit is over: the rows it changed are written again, the journal goes,
    // and the files written are reported.
    const auto confirmRows = [&](bool journaled) {
        for (const std::unique_ptr<Entry> &entry : group) {
            if (entry->ErrorId == 0 || entry->Outcome.ResultCode == entry->WrittenCode)
                continue;
            markQueued(*entry);
            SetLogValues(relog, entry->Outcome);
            relog.setInt("ERRORID", entry->ErrorId);
            relog.execute();
        }
        if (journaled) {
            clearJournal.setString("LIBRARY", journalName);
            clearJournal.execute();
        }
        portalWork.commitRetaining();
        const auto written = std::stable_partition(group.begin(), group.end(),
                                                   [](const std::unique_ptr<Entry> &entry) { return entry->ErrorId != 0; });
        for (auto it = group.begin(); it != written; ++it) {
            const int code = (*it)->Outcome.ResultCode;
            Data.Counters.CountResult(code);
            ++ProcessedCount;
            LastDone = (*it)->FoundedId;
            if (OnCounted)
                OnCounted(code);
            pipeline.Discard(std::move((*it)->File.WorkFolder));
        }
        group.erase(group.begin(), written);
    };
    // The import commits the library itself when it must (a stored file's place taken twice in one
    // group): the files done by then are written first all the same.
    bool journaled = false;
    import.BeforeCommit = [&] { journaled = writeRows() || journaled; };
    import.AfterCommit = [&] {
        confirmRows(journaled);
        journaled = false;
    };
    const auto commitGroup = [&] {
        if (group.empty())
            return;
        // Through the hooks above when the group added books; the files of a group without
        // any are written here.
        import.CommitGroup();
        if (!group.empty()) {
            journaled = writeRows() || journaled;
            confirmRows(journaled);
            journaled = false;
        }
        sinceCommit.restart();
    };

    const bool &stop = Data.Counters.StopRequested;
    for (int i = 0; i < files.size(); ++i) {
        // The Stop button is served here, once per file: a click made while the previous
        // file was imported ends the run before this one starts.
        QCoreApplication::processEvents();
        if (stop)
            break;
        group.push_back(std::make_unique<Entry>());
        Entry &entry = *group.back();
        entry.FoundedId = ids[size_t(i)];
        entry.FileName = files[i];
        if (OnFileStarted)
            OnFileStarted(entry.FileName);
        entry.File = pipeline.Take(i);
        FileImportOutcome &outcome = entry.Outcome;
        try {
            import.AddPrepared(entry.File, false, outcome);
        } catch (const fb::Error &e) {
            if (fb::isConnectionLost(e))
                throw;
            outcome.ResultCode = irDatabaseError;
            outcome.Description = e.message();
            outcome.BookInLib.clear();
        } catch (const std::exception &e) {
            outcome.ResultCode = irDatabaseError;
            outcome.Description = QString::fromStdString(e.what());
            outcome.BookInLib.clear();
        } catch (...) {
            outcome.ResultCode = irDatabaseError;
            outcome.Description = App->Translate("Unknown error");
            outcome.BookInLib.clear();
        }
        entry.Processed = QDateTime::currentDateTime();
        entry.Done = true;
        // Only the working folder has to wait for the commit.
        entry.File.Book.reset();
        entry.File.Cover = {};
        if (int(group.size()) >= GroupSize || sinceCommit.elapsed() >= GroupMilliseconds)
            commitGroup();
    }
    commitGroup();
}

void TImportRun::ReopenQueue()
{
    // The rows were changed behind the dataset's back: it shows them afresh, on the last file
    // done.
    data::DataSet &found = Data.Tfound;
    if (!found.isOpen() || LastDone == 0)
        return;
    found.close();
    found.open();
    found.locate(QStringLiteral("FOUNDEDID"), LastDone);
}

void TImportRun::ReopenLog()
{
    data::DataSet &log = Data.tErrors;
    log.close();
    log.open();
    log.last();
}
