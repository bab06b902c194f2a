#include "import/WorkingFiles.h"

#include "platform/text/FileNames.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(text::encodePath(path).toStdString());
}

bool CopyWorkingFile(const QString &From, const QString &To)
{
    std::error_code error;
    if (std::filesystem::copy_file(NativePath(From), NativePath(To), error))
        return true;
    // copy_file refuses an existing target before it writes anything; any later failure leaves a
    // partial copy.
    if (error != std::errc::file_exists)
        QFile::remove(To);
    return false;
}

bool LinkWorkingFile(const QString &From, const QString &To)
{
    std::error_code error;
    std::filesystem::create_hard_link(NativePath(From), NativePath(To), error);
    if (!error)
        return true;
    if (error == std::errc::file_exists)
        return false;
    return CopyWorkingFile(From, To);
}

SourceFile ExamineSourceFile(const QString &path)
{
    SourceFile source;
    const QByteArray name = text::encodePath(path);
    struct stat status{};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return source;
    source.IsFile = true;
    source.Modified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000
                                                     + status.st_mtim.tv_nsec / 1000000);
    const int handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        source.OpenError = QString::fromLocal8Bit(std::strerror(errno));
    else
        ::close(handle);
    return source;
}
