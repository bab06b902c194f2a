#include "platform/files/OwnerMark.h"

#include "platform/text/FileNames.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

[[noreturn]] void throwSystemError(const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The descriptor still holds the file that bears the name: no one removed the name meanwhile.
bool holdsTheNamedFile(int handle, const QByteArray &name)
{
    struct stat held{};
    struct stat named{};
    return ::fstat(handle, &held) == 0 && ::stat(name.constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes a name; one that is gone already counts as removed.
bool removeName(const QByteArray &name)
{
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

} // namespace

QString ownerMarkPath(const QString &path)
{
    return path + QLatin1String(OwnerMarkSuffix);
}

OwnerMark::OwnerMark(const QString &path)
    : MarkName(text::encodePath(ownerMarkPath(path)))
{
    for (;;) {
        Handle = ::open(MarkName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (Handle < 0)
            throwSystemError("the mark of the file being made cannot be written");
        if (::flock(Handle, LOCK_EX) != 0) {
            ::close(Handle);
            throwSystemError("the mark of the file being made cannot be locked");
        }
        // Between the creation and the lock, a cleaner may have taken the new mark for a dead
        // maker's and removed it: the lock then holds a file without a name, and the mark is made
        // again.
        if (holdsTheNamedFile(Handle, MarkName))
            return;
        ::close(Handle);
    }
}

OwnerMark::~OwnerMark()
{
    removeName(MarkName);
    ::close(Handle);
}

bool removeUnlessOwned(const QString &path)
{
    const QByteArray name = text::encodePath(path);
    const QByteArray markName = text::encodePath(ownerMarkPath(path));
    const int mark = ::open(markName.constData(), O_RDONLY | O_CLOEXEC);
    // A maker marks the file before it makes it and removes the mark last: a file without a mark
    // has no maker left.
    if (mark < 0)
        return errno == ENOENT && removeName(name);
    if (::flock(mark, LOCK_EX | LOCK_NB) != 0) {
        ::close(mark);
        return false;
    }
    const bool removed = removeName(name) && removeName(markName);
    ::close(mark);
    return removed;
}

namespace {

int openMarkOf(const QString &path)
{
    return ::open(text::encodePath(ownerMarkPath(path)).constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

void waitUntilReleased(const QString &path)
{
    const int mark = openMarkOf(path);
    if (mark < 0)
        return;
    while (::flock(mark, LOCK_SH) != 0 && errno == EINTR) {
    }
    ::close(mark);
}

bool leftBehind(const QString &path)
{
    const int mark = openMarkOf(path);
    if (mark < 0)
        return false;
    const bool free = ::flock(mark, LOCK_SH | LOCK_NB) == 0;
    ::close(mark);
    return free;
}

} // namespace files
