#pragma once
// A folder of made-up FB2 books for the import benchmark, shaped like a real collection: UTF-8
// and windows-1251 files, covers, series, several authors drawn from a pool so that authors
// recur, known, alternative and unknown genre codes, plain files and ZIP archives, and a few files
// that the import must refuse or recognise as already stored.
#include <QString>

#include <array>

namespace bench {

struct SyntheticBooks
{
    // Queued first: every book, its exact copies and the broken files.
    QString BooksFolder;
    // Queued after BooksFolder: newer versions of books stored from it.
    QString UpdatesFolder;
    int Files = 0;
    int Zipped = 0;
    // The result each file should get, by result code (0 added, 1 bad archive, 2 XML error,
    // 4 duplicate, 7 updated).
    std::array<int, 8> Expected{};
};

// Writes `count` files of about `sizeKb` kilobytes of body text each under `root`. The same count
// gives the same books.
SyntheticBooks writeSyntheticBooks(const QString &root, int count, int sizeKb);

} // namespace bench
