#pragma once
// Shows a failure in the error dialog and appends it to TomestackErrLog.txt (UTF-8, CR LF lines) in
// the program's writable folder.
#include <QString>

class TErrLog
{
public:
    // Starts the log anew when it has grown past 1 MiB; a log in code page 1251 is rewritten in UTF-8.
    TErrLog();

    // Appends the entry to the log file, then shows the error dialog modally.
    void Log(const QString &UnitName, const QString &MetodName, const QString &ShowErrMess,
             const QString &ErrMess);

    QString FileName;
    // Appends the entry to the log file without showing anything (for failures while the program
    // closes, when nobody is left to answer a dialog).
    void Append(const QString &UnitName, const QString &MetodName, const QString &ShowErrMess,
                const QString &ErrMess) const;

    static constexpr qint64 MaxSize = 1024 * 1024;
};

extern TErrLog *ErrLog;
