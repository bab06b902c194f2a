#pragma once
// The import run: every ticked file of the found-files queue goes through the import of one file;
// its result is written back into its queue row and one log row records it.
#include <QString>

#include <functional>

class TScannerData;
namespace fb {
class Error;
}
namespace database {
class LibraryLock;
}

class TImportRun
{
public:
    explicit TImportRun(TScannerData &data);

    // Called once when another import run or a storage conversion is working on the library,
    // before this run waits for it to end.
    std::function<void()> OnWaiting;
    // Called with each ticked file just before it is imported.
    std::function<void(const QString &fileName)> OnFileStarted;
    // Called with each file's result once it was committed and counted, in the order of the queue.
    std::function<void(int resultCode)> OnCounted;

    // Threads that prepare files (unpacking, reading, packing, covers) ahead of the library
    // writes: 0 TImportPipeline::DefaultThreads(), 1 none (all the work on the calling thread).
    int Threads = 0;
    // Files written to the library and the portal with one commit: the group is committed once it
    // holds this many files or once GroupMilliseconds have passed since the last commit. Each
    // commit writes the pages its group changed, and those every group changes (the header, the
    // transaction inventory, index pages: some fifty) again, each a synchronous write: a second
    // between commits keeps that share small on a slow disk, and the windows still move every
    // second. The size only bounds what a group holds when books come faster than that.
    int GroupSize = 1000;
    int GroupMilliseconds = 1000;

    // Imports the ticked FOUNDED rows from the first to the last. Each processed row gets its
    // result code and loses its tick, and one ERRORS row is appended for it; the rows are
    // committed to the portal, with a journal of the group's books, just before the library
    // commits the group, and confirmed after it (rows whose outcome the commit changed are
    // written again): a run that ends between the two commits is set right when the library is
    // opened again (database::ReconcileImportJournal). The counts and OnCounted follow the
    // confirmation, so that a file reported as added is in the library. A bad file never ends the
    // run: whatever the import of one file throws is recorded for that file as a database error
    // (code 5) with the error's text as its description, and only that file's work is undone. A
    // lost library connection is not the file's fault: the run stops at once with "Database
    // connection failed" (logged with the engine's text), and the broken connection is let go so
    // that the next run connects anew. The files of the group whose rows were not yet written and
    // every later one keep their code and tick; when the connection was lost in the commit itself,
    // the rows written just before it stay as written until the next connection to the library
    // sets them right by the journal. Queued events run once before each ticked file; a Stop seen
    // then ends the run: the files done are committed and the rows not reached keep their code
    // and tick. The queue and the log are reopened at the end, the log on its last row.
    // Shows "List of file is empty!" when the queue is closed and "Database connection failed"
    // when the library cannot be connected; in both cases nothing is processed. Once connected,
    // the run holds the library's lock (database::LibraryLock) until it ends, so that one import
    // or conversion works on a library at a time: while another holds it, the run waits, serving
    // queued events, and a Stop then ends it with nothing processed. Under the lock the storage
    // mode and the mount point are read from the library's VERINFO row into App. In storage mode
    // 1 the mount point is created first (a std::runtime_error when it cannot be) and given a
    // trailing separator. A failure to write the queue or the log ends the run and goes on to the
    // caller.
    void Run();

    // Rows written to the log by the last Run.
    int Processed() const { return ProcessedCount; }

private:
    struct Entry;

    bool WaitForLibrary(database::LibraryLock &lock);
    void TakeStorageMode();
    void PrepareMountPoint();
    void ReopenAfterFailure() noexcept;
    void StopOnLostConnection(const fb::Error &error);
    void WalkQueue();
    void ReopenQueue();
    void ReopenLog();

    TScannerData &Data;
    int ProcessedCount = 0;
    // The FOUNDEDID of the last file reported.
    qint64 LastDone = 0;
};
