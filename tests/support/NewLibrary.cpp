#include "support/NewLibrary.h"

#include "database/LibraryTemplate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace {

// A hash of the test binary, which holds the scripts and the code that make a library: a
// library kept under this name was made by exactly this build.
QString buildHash()
{
    QFile self(QCoreApplication::applicationFilePath());
    if (!self.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test binary");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&self);
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Libraries kept for earlier builds of this binary are of no further use.
void removeOlderTemplates(const QDir &dir, const QString &prefix, const QString &current)
{
    const QStringList old = dir.entryList({prefix + QStringLiteral("*.fdb")}, QDir::Files);
    for (const QString &name : old)
        if (name != current)
            QFile::remove(dir.filePath(name));
}

QString makeTemplate()
{
    // ctest runs every test in a process of its own, and making a library takes the engine a
    // good half second of forced writes: the first process makes it, the others copy it.
    const QDir dir(QStringLiteral(SHELVISTA_TEST_LIBRARIES_DIR));
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make the folder of the test libraries");
    const QString prefix = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + u'-';
    const QString name = prefix + buildHash() + QStringLiteral(".fdb");
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path;
    QTemporaryDir scratch(dir.filePath(QStringLiteral("making-XXXXXX")));
    const QString made = scratch.filePath(QStringLiteral("library.fdb"));
    database::createLibrary(made, fb::ConnectParams());
    // Atomic: a process that made the same library at the same time replaces it with its twin.
    if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()) != 0)
        throw std::runtime_error("cannot keep the test library");
    removeOlderTemplates(dir, prefix, name);
    return path;
}

} // namespace

QString templateLibraryPath()
{
    static const QString path = makeTemplate();
    return path;
}

NewLibrary::NewLibrary()
{
    m_params.database = m_dir.filePath(QStringLiteral("library.fdb"));
    if (!QFile::copy(templateLibraryPath(), m_params.database))
        throw std::runtime_error("cannot copy the new library");
    m_db.attach(m_params);
}
