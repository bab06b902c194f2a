#pragma once
// The files the program wrote among a user's files for a while (the reading copies in the
// temporary folder), kept so that these and nothing else are removed when the program is done.
#include <QDateTime>
#include <QString>

#include <vector>

namespace files {

class MadeFiles
{
public:
    // Notes the regular file just written at path as it stands now (its size and time of change);
    // a path that is no regular file, or is a link, is not noted.
    void add(const QString &path);

    // Removes each noted file that is still the one written: a regular file, not a link, of the
    // size and time of change noted. A file replaced or changed since is someone else's and stays,
    // as does everything that was never noted. The notes are cleared.
    void removeAll();

private:
    struct Made
    {
        QString path;
        qint64 size = 0;
        QDateTime modified;
    };
    static Made stateOf(const QString &path);
    std::vector<Made> m_files;
};

} // namespace files
