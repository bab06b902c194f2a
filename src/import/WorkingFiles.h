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

// How a copy of a file ended.
struct CopyResult
{
    enum class Outcome {
        Copied,
        TargetExists,  // To was there already; it is left as it was
        CannotRead,    // From cannot be opened or read
        SourceChanged, // From changed while it was read (rewritten, cut short, grown)
        CannotWrite,   // the copy cannot be written
    };
    Outcome Result = Outcome::Copied;
    // The system's reason of a failed open, read or write.
    QString Reason;

    bool copied() const { return Result == Outcome::Copied; }
};

// Copies From to To, which must not exist yet; the copy gets From's permissions and a new
// modification time, as QFile::copy gives them. A source whose size or time of change is not the
// same after the copy as before it, or whose bytes read are not as many as its size, has changed
// meanwhile, and its copy is not taken. On failure nothing is left at To.
CopyResult CopyWorkingFile(const QString &From, const QString &To);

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
