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
    if (QDir::cleanPath(QFileInfo(program).absoluteFilePath()) == QDir::cleanPath(QFileInfo(defaultReader).absoluteFilePath()))
        return {ReaderChoice::Kind::Desktop, {}};
    return {ReaderChoice::Kind::Missing, program};
}
