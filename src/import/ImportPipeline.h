#pragma once
// Prepares the files of an import run ahead of the writer on worker threads (PrepareImportFile)
// and hands them over in the order of the list. At most a fixed number of files wait prepared at
// any time, so the memory taken stays the same however long the list is.
#include "import/ImportPrepare.h"

#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TImportPipeline
{
public:
    // Threads 0 or 1: nothing runs ahead, Take prepares each file itself on the caller's thread.
    // ReadAhead: the most files prepared and not yet taken (at least 1).
    TImportPipeline(const QStringList &Files, const ImportPrepareSettings &Settings, int Threads, int ReadAhead);
    // Lets every worker finish the file in hand and remove the folders handed over by Discard,
    // then drops what was prepared and not taken (its working folders go with it).
    ~TImportPipeline();
    TImportPipeline(const TImportPipeline &) = delete;
    TImportPipeline &operator=(const TImportPipeline &) = delete;

    // The prepared file of the list's entry Index, waiting for it when it is not ready. Each
    // entry is taken once, in the order of the list; entries may be skipped only at the end.
    PreparedFile Take(int Index);

    // Hands over a working folder that is no longer needed: the workers remove it between files,
    // so that its files are not deleted on the writer's thread. Without workers it goes at once;
    // what is left when the pipeline goes is removed then.
    void Discard(std::unique_ptr<QTemporaryDir> Folder);

    // One per processor core, at most four; six from eight cores on.
    static int DefaultThreads();

private:
    void Work();

    const QStringList Files;
    const ImportPrepareSettings Settings;
    const int ReadAhead;
    std::mutex Lock;
    std::condition_variable Changed;
    int NextToPrepare = 0;
    int NextToTake = 0;
    bool Stopping = false;
    std::map<int, PreparedFile> Ready;
    std::vector<std::unique_ptr<QTemporaryDir>> Discarded;
    std::vector<std::thread> Workers;
};
