#pragma once
// Paths kept inside their folder, and whole files read and written.
#include <QByteArray>
#include <QString>

namespace files {

// folder + "/" + relative, with "\" read as "/" too, when the result stays inside the folder once
// "." and ".." are resolved and, for a path that exists, links are followed; empty when it
// leaves the folder. Stored and outside names reach files only through this check.
QString PathInside(const QString &folder, const QString &relative);

// The whole file; a file that cannot be read throws std::runtime_error naming it and the reason.
QByteArray ReadWholeFile(const QString &path);

// Writes the bytes as the whole file, under a temporary name renamed when complete, so that a
// failed write leaves no half file and an existing file whole. False, with the reason, when the
// file cannot be written.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes the bytes as a new file of the folder, named stem + suffix or, where that name is taken,
// stem + " (2)" + suffix, " (3)" and on: no existing file is ever written over, not even one
// another process makes meanwhile. The path of the file written; empty, with the reason, when
// none could be written (no half file is left then).
QString WriteNewFile(const QString &folder, const QString &stem, const QString &suffix, const QByteArray &bytes,
                     QString *error = nullptr);

} // namespace files
