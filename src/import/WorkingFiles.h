#pragma once
// The working copies of the book being imported, in the temporary folder. They live for one
// file and are not flushed to the disk: a crash loses nothing that the source does not still
// hold, and a flush per copy costs more than all the other file work of an import.
#include <QDateTime>
#include <QString>

#include <filesystem>

// Every name below is read by its bytes (text::encodePath), so a source file whose name is not
// valid UTF-8 is reached too.

// The path as the file system names it: its bytes (text::encodePath).
std::filesystem::path NativePath(const QString &path);

// Copies From to To, which must not exist yet; the copy gets From's permissions and a new
// modification time, as QFile::copy gives them. On failure nothing is left at To.
bool CopyWorkingFile(const QString &From, const QString &To);

// Gives the file at From a second name To (which must not exist yet) without copying it: a hard
// link, or a copy where the file system has no links. Only for a file that nobody writes to while
// both names stand.
bool LinkWorkingFile(const QString &From, const QString &To);

// A source file as the import finds it.
struct SourceFile
{
    // A regular file (a link to one counts as the file).
    bool IsFile = false;
    // Why it cannot be opened for reading; empty when it can.
    QString OpenError;
    QDateTime Modified;
};
SourceFile ExamineSourceFile(const QString &path);
