#include "import/WorkingFiles.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

bool CopyWorkingFile(const QString &From, const QString &To)
{
    std::error_code error;
    if (std::filesystem::copy_file(nativePath(From), nativePath(To), error))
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
    std::filesystem::create_hard_link(nativePath(From), nativePath(To), error);
    if (!error)
        return true;
    if (error == std::errc::file_exists)
        return false;
    return CopyWorkingFile(From, To);
}
