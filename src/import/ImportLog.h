#pragma once
// The commands of the import log and of the found-files list, without a window: the legend
// filter, what the current log row shows, viewing, replacing a stored book by its duplicate,
// moving source files into the result folders, removing rows and clearing the lists.
#include "platform/data/DataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TScannerData;
struct FileImportOutcome;

// What the log window shows for the current log row.
struct LogRowView {
    QString Description;
    // "File does not exists" (translated) when the row's file is gone, else empty.
    QString Notice;
    // A duplicate whose file exists and whose stored book is found: the book is shown and may be
    // replaced.
    bool CanReplace = false;
};

// A program and its arguments, started without a shell.
struct ViewCommand {
    QString Program;
    QStringList Arguments;
};

class TImportLog
{
public:
    explicit TImportLog(TScannerData &data);

    // The stored book of the current duplicate row (qBookInLib, on the import's library
    // connection): AUTORLIST, BOOKID, BOOKNAME, VERSION, FILENAME, FILESIZE, FILEDATE.
    data::DataSet qBookInLib;

    // The log's select text for the pressed filter codes: one "or" term per pressed code, in a
    // fixed order; no code pressed shows every row.
    static QStringList FilterSql(const QList<int> &pressedCodes);
    // Reopens the log with that filter.
    void ApplyFilter(const QList<int> &pressedCodes);

    // Follows the log's current row: reopens the stored book of a duplicate and says what to show.
    LogRowView CurrentRow();
    // Closes the stored book's dataset; the window does so before the connections close.
    void CloseBookInLib();

    // The reader program (ChooseReader) started on the current row's file; none when no reader
    // program is there or the file is missing.
    std::optional<ViewCommand> View() const;

    // Imports the current duplicate row's file again without the duplicate check and deletes the
    // stored book it duplicates, both in one transaction of the import's connection: when the
    // import fails, the stored book and the log row stay as they were. On success the log row
    // becomes an "Updated" row, the counts are taken afresh and "Delete appropriate file?" is
    // asked; Yes deletes the source file and its queue row ("File is in use" when it cannot be
    // deleted). Returns irUpdated on success, the import's result code when the import failed, and
    // -1 when the row is no replaceable duplicate or when another import run or a conversion
    // holds the library's lock (which is said in a warning).
    // Database errors outside the import of the file go on to the caller.
    int Replace();

    // The folder a row's file is moved into by its result code; empty for codes 6, 7 and others.
    static QString MoveFolder(int code);
    // Moves the current row's file into the folder of its result code, when the target lies inside
    // that folder and no file is there yet. No row changes; a failed move is not reported.
    bool MoveOne();
    // Asks, then moves every row of the log as filtered now, then clears the log (which asks its
    // own question).
    void MoveAll();
    // Asks "Delete appropriate file?": Yes deletes the file and the row (a file that cannot be
    // deleted asks whether to delete the row alone); No removes the row and keeps the file.
    void RemoveOne();
    // Asks "Clear list?", then empties the log and takes the counts afresh.
    // Every command on the current row does nothing without one.
    void ClearLog();

private:
    QString CurrentFile() const;
    bool MoveRow();
    void LogReplaceResult(const QString &fileName, const FileImportOutcome &outcome);
    void DeleteReplacedFile(const QString &storedFileName);
    void AskDeleteSource(const QString &fileName);

    TScannerData &Data;
};

// The commands of the found-files list's popup menu.
class TFoundList
{
public:
    explicit TFoundList(TScannerData &data);

    enum class Tick { All, None, Invert };
    // Ticks, unticks or inverts every queued file, keeping the current row.
    void TickFound(Tick tick);
    // Empties the queue.
    void ClearFound();
    // Removes the successfully added files from the queue.
    void RemoveSucceeded();

private:
    TScannerData &Data;
};

// Reopens the queue when it is open and counts its waiting files afresh.
void ReopenFoundList(TScannerData &data);
