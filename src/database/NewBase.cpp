/*
 * Validates a new-library request, then creates the library. A blank path, a file-system mode
 * without a mount point and an existing file are refused before anything is made. The library's
 * errors become result messages, with the engine's text as detail.
 */
#include "database/NewBase.h"

#include "database/LibraryTemplate.h"
#include "platform/fb/Error.h"

#include <QFileInfo>

NewBaseResult CreateNewBase(const NewBaseParams &params)
{
    const QString path = params.Path.trimmed();
    const QString mount = params.WorkMode == 0 ? QString() : params.MountPoint.trimmed();
    if (path.isEmpty())
        return {false, QStringLiteral("Enter path and filname"), {}, {}};
    if (params.WorkMode != 0 && mount.isEmpty())
        return {false, QStringLiteral("Select mount point"), {}, {}};
    // exists() follows links, so isSymLink also catches a link whose target is gone.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return {false, QStringLiteral("The file already exists"), path, {}};
    try {
        database::createLibrary(path, params.account, params.WorkMode == 0 ? 0 : 1, mount);
    } catch (const fb::Error &e) {
        return {false, QStringLiteral("Database connection failed"), e.message(), {}};
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Database connection failed"), QString::fromUtf8(e.what()), {}};
    }
    return {true, {}, {}, path};
}
