#include "platform/files/MadeFiles.h"

#include <QFile>
#include <QFileInfo>

namespace files {

MadeFiles::Made MadeFiles::stateOf(const QString &path)
{
    const QFileInfo info(path);
    // A link is never taken for a file of ours, whatever it points to.
    if (info.isSymLink() || !info.isFile())
        return {};
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

void MadeFiles::add(const QString &path)
{
    Made made = stateOf(path);
    if (made.path.isEmpty())
        return;
    // Written again under the same name: the newer state is the one to find at the end.
    std::erase_if(m_files, [&made](const Made &earlier) { return earlier.path == made.path; });
    m_files.push_back(std::move(made));
}

void MadeFiles::removeAll()
{
    for (const Made &made : m_files) {
        const Made now = stateOf(made.path);
        if (now.path == made.path && now.size == made.size && now.modified == made.modified)
            QFile::remove(made.path);
    }
    m_files.clear();
}

} // namespace files
