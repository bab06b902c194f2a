#include "import/ImportPipeline.h"

#include <QThread>

#include <algorithm>
#include <exception>

namespace {

// Whatever escapes the preparation of one file is that file's failure, never the worker's end.
PreparedFile prepareGuarded(const QString &fileName, const ImportPrepareSettings &settings)
{
    try {
        return PrepareImportFile(fileName, settings);
    } catch (const std::exception &e) {
        PreparedFile file;
        file.FileName = fileName;
        file.Failed = PreparedFile::Failure::CannotWrite;
        file.Reason = QString::fromUtf8(e.what());
        return file;
    }
}

} // namespace

TImportPipeline::TImportPipeline(const QStringList &Files, const ImportPrepareSettings &Settings, int Threads,
                                 int ReadAhead)
    : Files(Files), Settings(Settings), ReadAhead(std::max(1, ReadAhead))
{
    if (Threads <= 1)
        return;
    const int workers = std::min<qsizetype>(Threads, Files.size());
    for (int i = 0; i < workers; ++i)
        Workers.emplace_back([this] { Work(); });
}

TImportPipeline::~TImportPipeline()
{
    {
        const std::lock_guard<std::mutex> guard(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    for (std::thread &worker : Workers)
        worker.join();
}

int TImportPipeline::DefaultThreads()
{
    // Preparing a file (reading its XML, packing its archive) takes about twice the writer's time
    // for it: with four threads the writer still waited for files now and then. Six are enough;
    // below eight cores they would take processor time from the writer, and four are kept.
    const int cores = QThread::idealThreadCount();
    return cores >= 8 ? 6 : std::clamp(cores, 1, 4);
}

PreparedFile TImportPipeline::Take(int Index)
{
    if (Workers.empty())
        return prepareGuarded(Files.at(Index), Settings);
    std::unique_lock<std::mutex> guard(Lock);
    NextToTake = Index;
    Changed.notify_all();
    Changed.wait(guard, [&] { return Ready.count(Index) > 0; });
    PreparedFile file = std::move(Ready.at(Index));
    Ready.erase(Index);
    NextToTake = Index + 1;
    guard.unlock();
    Changed.notify_all();
    return file;
}

void TImportPipeline::Discard(std::unique_ptr<QTemporaryDir> Folder)
{
    if (!Folder || Workers.empty())
        return;
    {
        const std::lock_guard<std::mutex> guard(Lock);
        Discarded.push_back(std::move(Folder));
    }
    Changed.notify_all();
}

void TImportPipeline::Work()
{
    for (;;) {
        int index = 0;
        std::unique_ptr<QTemporaryDir> discarded;
        {
            std::unique_lock<std::mutex> guard(Lock);
            // Once every file is prepared, the workers stay for the folders still to come.
            Changed.wait(guard, [&] {
                return Stopping || !Discarded.empty()
                       || (NextToPrepare < Files.size() && NextToPrepare < NextToTake + ReadAhead);
            });
            // The folders handed over are removed also when the pipeline stops: by all workers
            // at once rather than by the writer's thread at the end.
            if (!Discarded.empty()) {
                discarded = std::move(Discarded.back());
                Discarded.pop_back();
            } else if (Stopping) {
                return;
            } else {
                index = NextToPrepare++;
            }
        }
        if (discarded) {
            // Its destructor removes it, outside the lock.
            discarded.reset();
            continue;
        }
        PreparedFile file = prepareGuarded(Files.at(index), Settings);
        {
            const std::lock_guard<std::mutex> guard(Lock);
            Ready.emplace(index, std::move(file));
        }
        Changed.notify_all();
    }
}
