/*
 * Turns the Reader setting into how a book is opened. An empty setting and one naming the default
 * reader are treated alike.
 */
#include "core/ReaderChoice.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool namesDefault(const QString &program, const QString &defaultReader)
{
    // Both paths are made absolute and cleaned, so a relative or dotted spelling of the default
    // reader still matches. Links are not resolved.
    const auto absolute = [](const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    return program.isEmpty() || absolute(program) == absolute(defaultReader);
}

} // namespace

ReaderChoice ChooseReader(const QString &reader, const QString &defaultReader)
{
    const QString program = reader.trimmed();
    if (namesDefault(program, defaultReader)) {
        // A default reader that is not a file leaves the book to the desktop rather than reporting
        // Missing.
        if (!defaultReader.isEmpty() && QFileInfo(defaultReader).isFile())
            return {ReaderChoice::Kind::Program, defaultReader};
        return {ReaderChoice::Kind::Desktop, {}};
    }
    if (QFileInfo(program).isFile())
        return {ReaderChoice::Kind::Program, program};
    return {ReaderChoice::Kind::Missing, program};
}

QString ShownReader(const QString &reader, const QString &defaultReader)
{
    // The setting is trimmed only for the test; a setting that names another program is returned
    // untrimmed.
    return namesDefault(reader.trimmed(), defaultReader) ? QString() : reader;
}
