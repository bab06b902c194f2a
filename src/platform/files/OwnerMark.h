#pragma once
// Telling a file that a running process is still making from one left behind by a process that
// ended half-way (killed, the power gone). The maker holds an advisory lock (flock) on a mark file
// of its own beside the file; the system lets go of the lock however the process ends, and
// nothing else the process does with the marked file (a database engine opening and closing it,
// say) touches the lock, which belongs to the mark file's own descriptor.
#include <QString>

namespace files {

// What the name of a mark file adds to the name of the file it marks.
inline constexpr char OwnerMarkSuffix[] = ".owner";

// The mark file of path: path + OwnerMarkSuffix.
QString ownerMarkPath(const QString &path);

class OwnerMark
{
public:
    // Marks path as being made by this process until the object goes: creates its mark file,
    // which must not exist yet, and locks it. Make the file itself only after this. Throws
    // std::runtime_error with the system's reason when the mark file cannot be made.
    explicit OwnerMark(const QString &path);
    // Removes the mark file and lets go of the lock. The marked file should be gone (moved to
    // its name or removed) by then; should it still stand, it counts as left behind.
    ~OwnerMark();
    OwnerMark(const OwnerMark &) = delete;
    OwnerMark &operator=(const OwnerMark &) = delete;

private:
    QByteArray MarkName;
    int Handle = -1;
};

// Removes the file at path and its mark file when no running process holds the mark: the maker
// has ended, or never got as far as marking. A file whose maker still runs stays, as does one
// whose mark cannot be read. Returns true when neither is left.
bool removeUnlessOwned(const QString &path);

// Returns once no running process holds the mark of path: at once when there is no mark or its
// maker has ended, else when the maker lets go of it.
void waitUntilReleased(const QString &path);

// True when the mark of path stands and no running process holds it: its maker ended before it
// was done.
bool leftBehind(const QString &path);

} // namespace files
