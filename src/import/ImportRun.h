#pragma once
// The import run: every ticked file of the found-files queue goes through the import of one file;
// its result is written back into its queue row and one log row records it.
#include <QString>

#include <functional>

class TFileImport;
class TScannerData;

namespace data {
class Query;
}

class TImportRun
{
public:
    explicit TImportRun(TScannerData &data);

    // Called with each ticked file just before it is imported.
    std::function<void(const QString &fileName)> OnFileStarted;
    // Called after each file's result was counted.
    std::function<void(int resultCode)> OnCounted;

    // Imports the ticked FOUNDED rows from the first to the last. Each processed row gets its
    // result code and loses its tick, and one ERRORS row is appended for it. A bad file never
    // ends the run: whatever the import of one file throws is recorded for that file as a
    // database error (code 5) with the error's text as its description. A lost library
    // connection is not the file's fault: the run stops at once with "Database connection
    // failed" (logged with the engine's text), the file in hand and every later one keep their
    // code and tick, and the broken connection is dropped so that the next run connects anew. Queued events run once before each
    // ticked file; a Stop seen then or after a file ends the run, and the rows not reached keep
    // their code and tick. The log is reopened at the end, on its last row.
    // Shows "List of file is empty!" when the queue is closed and "Database connection failed"
    // when the library cannot be connected; in both cases nothing is processed. In storage mode 1
    // the mount point is created first (a std::runtime_error when it cannot be) and given a
    // trailing separator. A failure to write the queue or the log ends the run and goes on to the
    // caller.
    void Run();

    // Rows written to the log by the last Run.
    int Processed() const { return ProcessedCount; }

private:
    void PrepareMountPoint();
    void WalkQueue();
    void ProcessRow(TFileImport &import, data::Query &logRow);
    void ReopenLog();

    TScannerData &Data;
    int ProcessedCount = 0;
};
