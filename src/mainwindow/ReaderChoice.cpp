/*
 * Maps the Reader setting to a ReaderChoice: blank means the desktop handler, an existing file is
 * run, and a missing file equal to defaultReader also falls back to the desktop.
 */
#include "mainwindow/ReaderChoice.h"

#include <QDir>
#include <QFileInfo>

ReaderChoice ChooseReader(const QString &reader, const QString &defaultReader)
{
    const QString program = reader.trimmed();
    if (program.isEmpty())
        return {ReaderChoice::Kind::Desktop, {}};
    if (QFileInfo(program).isFile())
        return {ReaderChoice::Kind::Program, program};
    // Both sides are made absolute against the current folder and cleaned, so "./r.exe" and
    // "r.exe" compare equal.
    const auto absolute = [](const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    if (absolute(program) == absolute(defaultReader))
        return {ReaderChoice::Kind::Desktop, {}};
    return {ReaderChoice::Kind::Missing, program};
}
