/*
 * Makes and checks the working copies of an import with POSIX calls on the byte form of each name.
 * CopyWorkingFile creates the target exclusively and copies through copyOpen. It then compares the
 * source's fstat before and after, and removes the target on any failure. LinkWorkingFile tries a
 * hard link first and falls back to that copy. ExamineSourceFile stats a path and test-opens it.
 */
#include "import/WorkingFiles.h"

#include "platform/text/FileNames.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(text::encodePath(path).toStdString());
}

namespace {

using Outcome = CopyResult::Outcome;

// An error of 0 leaves Reason empty, as for SourceChanged, which has no system error.
CopyResult failure(Outcome outcome, int error = 0)
{
    return {outcome, error ? QString::fromLocal8Bit(std::strerror(error)) : QString()};
}

bool sameState(const struct stat &before, const struct stat &after)
{
    // Size plus modification time to the nanosecond; a rewrite that keeps both unchanged goes
    // unnoticed.
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec
           && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// Writes all of the bytes, as often as the system takes part of them.
bool writeAll(int handle, const char *bytes, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(handle, bytes, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is taken as failure, so a device that accepts nothing cannot loop
        // forever.
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// Copies the open source into the open target; the source's state before is `before`.
CopyResult copyOpen(int source, int target, const struct stat &before)
{
    std::vector<char> buffer(256 * 1024);
    off_t total = 0;
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failure(Outcome::CannotRead, errno);
        if (got == 0)
            break;
        if (!writeAll(target, buffer.data(), got))
            return failure(Outcome::CannotWrite, errno);
        total += got;
    }
    struct stat after{};
    if (::fstat(source, &after) != 0)
        return failure(Outcome::CannotRead, errno);
    // The byte count catches a file cut short or grown even where its stat does not change.
    if (total != before.st_size || !sameState(before, after))
        return failure(Outcome::SourceChanged);
    return {};
}

} // namespace

CopyResult CopyWorkingFile(const QString &From, const QString &To)
{
    const int source = ::open(text::encodePath(From).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return failure(Outcome::CannotRead, errno);
    struct stat before{};
    if (::fstat(source, &before) != 0) {
        const int error = errno;
        ::close(source);
        return failure(Outcome::CannotRead, error);
    }
    const QByteArray targetName = text::encodePath(To);
    // O_EXCL makes the open fail with EEXIST when To exists, so an existing file is never
    // overwritten. Creation is subject to the umask, which is why fchmod below sets the masked
    // mode again.
    const int target = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              before.st_mode & 0777);
    if (target < 0) {
        const int error = errno;
        ::close(source);
        return failure(error == EEXIST ? Outcome::TargetExists : Outcome::CannotWrite, error);
    }
    CopyResult result = copyOpen(source, target, before);
    ::close(source);
    if (result.copied() && ::fchmod(target, before.st_mode & 0777) != 0)
        result = failure(Outcome::CannotWrite, errno);
    // A failed close can report a delayed write error. It replaces the result only when the copy
    // had succeeded, so an earlier reason stays.
    if (::close(target) != 0 && result.copied())
        result = failure(Outcome::CannotWrite, errno);
    // To was created by this call, because of O_EXCL, so removing it removes nothing that was
    // there before.
    if (!result.copied())
        ::unlink(targetName.constData());
    return result;
}

bool LinkWorkingFile(const QString &From, const QString &To)
{
    std::error_code error;
    std::filesystem::create_hard_link(NativePath(From), NativePath(To), error);
    if (!error)
        return true;
    // An existing To is a failure here and is not copied over. Any other link error, such as
    // another device or no link support, falls back to a copy.
    if (error == std::errc::file_exists)
        return false;
    return CopyWorkingFile(From, To).copied();
}

SourceFile ExamineSourceFile(const QString &path)
{
    SourceFile source;
    const QByteArray name = text::encodePath(path);
    struct stat status{};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return source;
    source.IsFile = true;
    // Milliseconds are truncated: tv_sec 10 and tv_nsec 999999999 give 10999 ms.
    source.Modified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000
                                                     + status.st_mtim.tv_nsec / 1000000);
    // stat follows symbolic links, so a link to a regular file is examined as that file. The test
    // open records why reading would fail, and its handle is closed at once.
    const int handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        source.OpenError = QString::fromLocal8Bit(std::strerror(errno));
    else
        ::close(handle);
    return source;
}
