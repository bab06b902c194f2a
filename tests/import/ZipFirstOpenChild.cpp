// Many threads of a fresh process packing their first archives at the same moment; the exit code
// is the number of archives that could not be written. Argument: an empty folder to work in.
#include "fb2/UZipUnzip.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <thread>
#include <vector>

#include <zip.h>

// libzip 1.7 fills its two static values on a process's first archive one after the other, with
// this call in between, which it makes through the dynamic linker: this copy of it, exported by
// the program, takes its place. On the first call for the second value it lingers, so that the
// other threads arrive while only the first value is filled, as a loaded machine makes them now
// and then.
extern "C" zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t first, ...)
{
    zip_int64_t bitmap = 0;
    va_list commands;
    va_start(commands, first);
    for (int command = first; command >= 0; command = va_arg(commands, int))
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(command);
    va_end(commands);
    static std::atomic<bool> lingered{false};
    if (first == ZIP_SOURCE_BEGIN_WRITE && !lingered.exchange(true))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return bitmap;
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 100;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    constexpr int Threads = 16;
    for (int i = 0; i < Threads; ++i) {
        QFile book(folder + QStringLiteral("/book%1.fb2").arg(i));
        if (!book.open(QIODevice::WriteOnly) || book.write("<FictionBook/>") < 0)
            return 100;
    }
    std::atomic<int> waiting{Threads};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < Threads; ++i)
        workers.emplace_back([&, i] {
            // Every thread starts its archive once all of them are ready.
            --waiting;
            while (waiting.load() > 0) {
            }
            const QString book = folder + QStringLiteral("/book%1").arg(i);
            if (!ZipFile(book + QStringLiteral(".zip"), book + QStringLiteral(".fb2"), true))
                ++failed;
        });
    for (std::thread &worker : workers)
        worker.join();
    return failed.load();
}
