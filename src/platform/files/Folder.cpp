/*
 * Resolves relative names against a folder in two steps: a lexical check after cleaning the path,
 * then, for paths that exist, a canonical check that follows links. It also reads whole files,
 * replaces whole files through QSaveFile, and writes new files under numbered names so that
 * nothing existing is written over.
 */
#include "platform/files/Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace files {

namespace {

QString withSlash(const QString &folder)
{
    // "/books" gives "/books/" and "/books/" stays as it is. Prefix tests then cannot match a
    // sibling such as "/booksX".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString PathInside(const QString &folder, const QString &relative)
{
    if (folder.trimmed().isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    QString inner = relative;
    inner.replace(u'\\', u'/');
    // With folder "/books", relative "../etc/x" cleans to "/etc/x" and is refused. An empty
    // relative cleans to "/books", which lacks the trailing slash and is refused too.
    const QString path = QDir::cleanPath(withSlash(root) + inner);
    if (!path.startsWith(withSlash(root)))
        return {};
    const QFileInfo found(path);
    if (found.exists()) {
        // A root that does not exist has an empty canonical path, so every existing target under
        // it is refused.
        const QString realRoot = QFileInfo(root).canonicalFilePath();
        if (realRoot.isEmpty() || !found.canonicalFilePath().startsWith(withSlash(realRoot)))
            return {};
    }
    return path;
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    const auto fail = [&] {
        throw std::runtime_error(
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::ReadOnly))
        fail();
    const QByteArray bytes = file.readAll();
    // The error is checked after readAll(), because a read failure partway through still returns
    // the bytes read so far.
    if (file.error() != QFile::NoError)
        fail();
    return bytes;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // A short write skips commit(); QSaveFile then discards its temporary file when it goes out of
    // scope.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString WriteNewFile(const QString &folder, const QString &stem, const QString &suffix, const QByteArray &bytes,
                     QString *error)
{
    // Opening with NewOnly fails on a name that exists, however it came to exist.
    for (int number = 1; number < 10000; ++number) {
        // Number 1 is the plain name; for example, number 3 gives "stem (3).suffix".
        const QString name = number == 1 ? stem + suffix : stem + QStringLiteral(" (%1)").arg(number) + suffix;
        QFile file(withSlash(folder) + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.write(bytes) == bytes.size() && file.flush())
                return file.fileName();
            if (error)
                *error = file.errorString();
            // The file removed here is the one this call just created, so no other file is
            // touched.
            file.remove();
            return QString();
        }
        // When the open failed and no file has this name, the cause is not a taken name, so the
        // loop stops instead of trying the remaining numbers.
        if (!file.exists()) {
            if (error)
                *error = file.errorString();
            return QString();
        }
    }
    // This is reached after all names from 1 to 9999 were found taken.
    if (error)
        *error = QStringLiteral("Every name of the form \"%1 (N)%2\" is taken").arg(stem, suffix);
    return QString();
}

} // namespace files
