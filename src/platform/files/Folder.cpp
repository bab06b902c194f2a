#include "platform/files/Folder.h"

#include <QDir>
#include <QFile>

namespace files {

int deleteFilesIn(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    int failed = 0;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!QFile::remove(entry.absoluteFilePath()))
            ++failed;
    return failed;
}

} // namespace files
