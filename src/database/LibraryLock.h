#pragma once
// One writer of a library's books at a time: an import run or a storage conversion holds the
// library's VERINFO row, in a transaction of its own, for as long as it works, whichever program
// on whichever computer it runs in. Taking it changes no metadata, so that whoever may write the
// library's tables may take it, and a program killed while it holds it leaves nothing behind.
#include "platform/fb/Transaction.h"

#include <QString>

#include <stdexcept>

namespace fb {
class Database;
}

namespace database {

// The login may read the library but not write its tables (a server login without the rights):
// its what() says so in the program's words.
class LibraryNotWritable : public std::runtime_error
{
public:
    LibraryNotWritable();
};

// What a user is told when another import run or conversion holds the lock, translated.
QString LibraryBusyText();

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
    // when another import run or conversion does. A library without its VERINFO row gets the row
    // that such a library is read as (mode 0, no mount point). Throws LibraryNotWritable when the
    // login may not write the row, fb::Error when the engine fails otherwise.
    bool TryTake();
    // Records the storage mode and mount point in the row the lock holds and commits them, and
    // holds the row again: true when it does, false when another connection took the lock in
    // between (the new mode is recorded all the same). The lock must be held.
    // Throws fb::Error when the engine fails; the lock is let go then.
    bool RecordStorageMode(int mode, const QString &mountPoint);
    // Lets the lock go; nothing when it is not held.
    void Release() noexcept;

private:
    bool HoldRow();

    fb::Database &Library;
    fb::Transaction Holder;
};

} // namespace database
