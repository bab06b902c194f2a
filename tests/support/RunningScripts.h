#pragma once
// Whether a stand-in program that the code under test started detached is still at work.
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

// True while a process of this machine runs `script` (its command line names the path). A
// detached start returns only once the program runs, so when none does any more, every one
// started so far has finished.
inline bool ScriptRunning(const QString &script)
{
    const QByteArray path = QFile::encodeName(script);
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool isProcess = false;
        process.toInt(&isProcess);
        if (!isProcess)
            continue;
        QFile commandLine(QStringLiteral("/proc/") + process + QStringLiteral("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(path))
            return true;
    }
    return false;
}

} // namespace testsupport
