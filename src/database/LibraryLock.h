#pragma once
// One writer of a library's books at a time: an import run or a storage conversion holds the
// library's lock row, in a transaction of its own, for as long as it works, whichever program on
// whichever computer it runs in.
#include "platform/fb/Transaction.h"

namespace fb {
class Database;
}

namespace database {

class LibraryLock
{
public:
    // The lock of the library that `library` is attached to; not taken yet.
    explicit LibraryLock(fb::Database &library);
    // Lets the lock go when it is held.
    ~LibraryLock();
    LibraryLock(const LibraryLock &) = delete;
    LibraryLock &operator=(const LibraryLock &) = delete;

    // Takes the lock unless another connection holds it: true when this one holds it now, false
    // when another import run or conversion does. A library made before the lock existed gets
    // its lock table first. Throws fb::Error when the engine fails otherwise.
    bool TryTake();
    // Lets the lock go; nothing when it is not held.
    void Release() noexcept;

private:
    fb::Database &Library;
    fb::Transaction Holder;
};

} // namespace database
