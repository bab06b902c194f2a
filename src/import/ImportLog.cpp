/*
 * Carries out the import log's and the found-files list's commands on the shared scanner data: the
 * log dataset tErrors, the queue dataset Tfound and their transactions. TImportLog reads the log's
 * current row, rebuilds the log's select text from the pressed legend codes, moves or deletes
 * source files by result code, and replaces a stored book by its duplicate. qBookInLib holds the
 * stored book that CurrentRow looks up, and Replace reads BOOKID and FILENAME from it, so Replace
 * calls CurrentRow first. TFoundList ticks and empties the queue, and ReopenFoundList refreshes
 * the queue and its counts after each change to FOUNDED.
 */
#include "import/ImportLog.h"

#include "core/ReaderChoice.h"
#include "core/UApp.h"
#include "database/ImportJournal.h"
#include "database/LibraryLock.h"
#include "database/StagingLeftovers.h"
#include "database/UBookQueries.h"
#include "database/UDMLibrary.h"
#include "import/BookFilePlacement.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "fb2/UZipUnzip.h"
#include "platform/data/Query.h"
#include "platform/fb/Statement.h"
#include "platform/files/Folder.h"
#include "platform/text/Trim.h"
#include "platform/ui/Prompter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace {

// The legend's filter terms in the order they are joined.
const QList<int> TermOrder{irAdded, irBadArchive, irDatabaseError, irXmlError, irParseError, irDuplicate, irUpdated};

// A file that is not there counts as deleted.
bool deleteFile(const QString &fileName)
{
    // True also when the file is already gone, so RemoveOne removes the row of a missing file
    // without asking whether to keep it.
    return !QFileInfo::exists(fileName) || QFile::remove(fileName);
}

} // namespace

TImportLog::TImportLog(TScannerData &data)
    : qBookInLib(data.DBMain, data.pFIBTransaction1),
      Data(data)
{
    // One row per book: the BOOK row joined with its DOCINFO row for the file date, chosen by the
    // bookinlib parameter that CurrentRow sets from the log row.
    qBookInLib.setSql({"select a.autorlist,a.bookid,a.bookname,version,a.filename,a.filesize,b.filedate ", "from",
                       "book a,docinfo b", "where a.bookid=b.bookid", "and a.bookid=:bookinlib"});
    qBookInLib.setFetchAllOnOpen(true);
}

QStringList TImportLog::FilterSql(const QList<int> &pressedCodes)
{
    QStringList lines{"SELECT FB2, CONVERT, FILENAME, ERRDESCRIPT, ERRORID, BOOKINLIB, ERRDETAIL, DATEPROCESS, FILEDATE "
                      "FROM ERRORS "};
    QString terms;
    for (int code : TermOrder)
        if (pressedCodes.contains(code))
            terms += QStringLiteral(" or fb2=%1 ").arg(code);
    // With no code pressed there is no where clause and every row shows.
    if (!terms.isEmpty()) {
        lines.append(QStringLiteral(" where "));
        // Each term starts with " or ", and mid(4) drops the first one: pressing irAdded and
        // irDuplicate gives " or fb2=A  or fb2=D ", which becomes "fb2=A  or fb2=D ".
        lines.append(terms.mid(4));
    }
    return lines;
}

void TImportLog::ApplyFilter(const QList<int> &pressedCodes)
{
    data::DataSet &log = Data.tErrors;
    log.close();
    log.setSql(FilterSql(pressedCodes));
    log.open();
}

QString TImportLog::CurrentFile() const
{
    const data::DataSet &log = Data.tErrors;
    // recNo() is 0 or less when there is no current row, for example in an empty log.
    if (!log.isOpen() || log.recNo() <= 0)
        return {};
    return text::trim(log.field("FILENAME").toString());
}

LogRowView TImportLog::CurrentRow()
{
    LogRowView view;
    // Closed first, so a row that is not a duplicate leaves no stored book of an earlier row
    // behind.
    qBookInLib.close();
    const data::DataSet &log = Data.tErrors;
    if (!log.isOpen() || log.recNo() <= 0)
        return view;
    view.Description = log.field("ERRDESCRIPT").toString();
    const QString file = CurrentFile();
    const bool exists = !file.isEmpty() && QFileInfo(file).isFile();
    if (!exists)
        view.Notice = App->Translate("File does not exists");
    // The stored book is looked up only for a duplicate whose file exists, and only while the
    // library is connected; otherwise CanReplace stays false.
    if (!exists || log.field("FB2").toInt() != irDuplicate || !Data.DBMain.isConnected())
        return view;
    bool isId = false;
    // BOOKINLIB is read as text; a value that is not a number offers no replacement.
    const qint64 bookId = text::trim(log.field("BOOKINLIB").toString()).toLongLong(&isId);
    if (!isId)
        return view;
    qBookInLib.setParam("bookinlib", bookId);
    try {
        qBookInLib.open();
        view.CanReplace = !qBookInLib.isEmpty();
    } catch (const std::exception &) {
        // Only the book panel depends on it: it stays hidden.
        qBookInLib.close();
    }
    return view;
}

void TImportLog::CloseBookInLib()
{
    qBookInLib.close();
}

std::optional<ViewCommand> TImportLog::View() const
{
    const QString file = CurrentFile();
    const ReaderChoice reader = ChooseReader(App->Reader, App->DefaultReader());
    if (reader.kind != ReaderChoice::Kind::Program || file.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    return ViewCommand{reader.program, {file}};
}

int TImportLog::Replace()
{
    // CurrentRow reopens qBookInLib on the current row. The stored book's id and file name are
    // read from it before it is closed.
    if (!CurrentRow().CanReplace)
        return -1;
    const QString fileName = CurrentFile();
    const qint64 bookId = qBookInLib.field("BOOKID").toLongLong();
    const QString storedFileName = qBookInLib.field("FILENAME").toString();
    qBookInLib.close();

    // Not while another import run or a conversion works on the library: its books and authors
    // would be looked up before that one's are in.
    database::LibraryLock lock(Data.DBMain);
    if (!lock.TryTake()) {
        ui::prompter().warning(database::LibraryBusyText());
        return -1;
    }

    // The import lets events through: the windows must not close the connections meanwhile.
    Data.Counters.Running = true;
    // Running is reset on every return and on any exception.
    const auto idle = qScopeGuard([this] { Data.Counters.Running = false; });
    fb::Transaction &transaction = Data.pFIBTransaction1;
    if (!transaction.isActive())
        transaction.start();
    fb::Database &portal = Data.DM.DatabasePortal;
    // Read before the import, which works on the log's connection; the journal matches the
    // replacement to this row by it.
    const qint64 errorId = Data.tErrors.field("ERRORID").toLongLong();
    FileImportOutcome outcome;
    std::optional<StagingMark> staging;
    // A staging mark on the mount point is held only when WorkMode is not 0, and it lasts until
    // Replace returns.
    if (App->WorkMode != 0)
        staging.emplace(Data.DBMain, App->MountPoint);
    try {
        // The stored book goes in the import's transaction, which the import of the file commits
        // only when the new book is in; any failure takes both back.
        fb::Statement delBook(Data.DBMain, transaction, "EXECUTE PROCEDURE DELBOOK (?BOOKID)");
        delBook.setInt("BOOKID", bookId);
        delBook.execute();
        TFileImport import(Data);
        // Should the program end between the library's commit and the log row's update, opening
        // the library again marks the row as updated when the new book is in.
        import.BeforeCommit = [&] { database::JournalReplacement(portal, errorId, outcome.BookId, Data.DataBaseFile); };
        import.ProcessFile(fileName, true, outcome);
    } catch (...) {
        // Any exception rolls back DELBOOK together with the partial import, then goes on to the
        // caller.
        if (transaction.isActive())
            transaction.rollbackRetaining();
        throw;
    }
    // An import that did not add the book undoes the deletion, drops the journal entry and returns
    // the import's own code; the log row stays unchanged.
    if (outcome.ResultCode != irAdded) {
        if (transaction.isActive())
            transaction.rollbackRetaining();
        database::ForgetReplacement(portal, errorId, Data.DataBaseFile);
        return outcome.ResultCode;
    }
    // The old stored file goes first, then the row becomes Updated, then the journal entry is
    // dropped. The user is asked about the source file last.
    DeleteReplacedFile(storedFileName);
    LogReplaceResult(fileName, outcome);
    database::ForgetReplacement(portal, errorId, Data.DataBaseFile);
    AskDeleteSource(fileName);
    return irUpdated;
}

void TImportLog::DeleteReplacedFile(const QString &storedFileName)
{
    // When WorkMode is 0 no stored file is removed.
    if (App->WorkMode == 0 || text::trim(storedFileName).isEmpty())
        return;
    // The new book may have been stored under the same name: then the file is its own.
    data::Query users(Data.DBMain, Data.pFIBTransaction1);
    users.setAutoCommit(false);
    users.setSql({"select count(*) as cnt from book where " + FileNameIs("filename")});
    users.setParam("filename", storedFileName);
    users.execute();
    // Counted in the import's transaction, so the new book's row is seen even before it is
    // committed.
    if (users.field("CNT").toLongLong() > 0)
        return;
    TBookFilePlacement placement;
    placement.DeleteAfterCommit(App->MountPoint, storedFileName);
    placement.Complete();
}

void TImportLog::LogReplaceResult(const QString &fileName, const FileImportOutcome &outcome)
{
    data::DataSet &log = Data.tErrors;
    log.edit();
    // The current log row is edited in place; CONVERT 0 leaves it unticked.
    log.setField("FB2", irUpdated);
    log.setField("CONVERT", 0);
    log.setField("FILENAME", fileName);
    log.setField("DATEPROCESS", QDateTime::currentDateTime());
    // A replaced book is logged as updated, with its description.
    FileImportOutcome updated = outcome;
    // With the code set to irUpdated, LogValuesOf gives the row an updated description instead of
    // an added one.
    updated.ResultCode = irUpdated;
    const LogRowValues values = LogValuesOf(updated);
    log.setField("ERRDESCRIPT", values.Description);
    log.setField("BOOKINLIB", values.BookInLib);
    log.setField("ERRDETAIL", values.Details);
    log.post();
    Data.Counters.Recount(Data.DM.DatabasePortal, Data.pFIBTransaction4);
}

void TImportLog::AskDeleteSource(const QString &fileName)
{
    if (!ui::prompter().confirm(App->Translate("Delete appropriate file?")))
        return;
    // Its queue row is removed only after the file itself is gone.
    if (!QFile::remove(fileName)) {
        ui::prompter().error(App->Translate("File is in use"));
        return;
    }
    data::Query dropQueued(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    dropQueued.setSql({"delete from founded where filename = :filename"});
    dropQueued.setParam("filename", fileName);
    // The queue is reopened only when a queue row was actually deleted.
    if (dropQueued.execute() > 0)
        ReopenFoundList(Data);
}

QString TImportLog::MoveFolder(int code)
{
    // irUpdated and any other code give an empty folder, so MoveRow leaves such files where they
    // are.
    switch (code) {
    case irAdded:
        return App->Sources;
    case irBadArchive:
    case irXmlError:
    case irParseError:
    case irDatabaseError:
        return App->BadFolder;
    case irDuplicate:
        return App->Duplicate;
    default:
        return {};
    }
}

bool TImportLog::MoveRow()
{
    const QString folder = MoveFolder(Data.tErrors.field("FB2").toInt());
    const QString file = CurrentFile();
    if (folder.isEmpty() || file.isEmpty())
        return false;
    // The file keeps its name; a name that would lead out of the folder is not moved.
    const QString target = files::PathInside(folder, QFileInfo(file).fileName());
    // An existing file at the target is never overwritten: the move is then skipped and false is
    // returned.
    return !target.isEmpty() && !QFileInfo::exists(target) && QFile::rename(file, target);
}

bool TImportLog::MoveOne()
{
    if (!Data.tErrors.isOpen() || Data.tErrors.recNo() <= 0)
        return false;
    return MoveRow();
}

void TImportLog::MoveAll()
{
    if (!ui::prompter().confirm(App->Translate("Move all files to folders depending on operation results") + u'?'))
        return;
    data::DataSet &log = Data.tErrors;
    if (log.isOpen()) {
        // MoveRow changes no rows, so the walk visits every row of the current filter once.
        log.first();
        while (!log.eof()) {
            MoveRow();
            log.next();
        }
    }
    // When "Clear list?" is answered No, the rows stay even though their files were moved.
    ClearLog();
}

void TImportLog::RemoveOne()
{
    data::DataSet &log = Data.tErrors;
    if (!log.isOpen() || log.recNo() <= 0)
        return;
    if (ui::prompter().confirm(App->Translate("Delete appropriate file?"))) {
        // When the file cannot be deleted, No to "Delete record?" keeps both the file and the row.
        if (!deleteFile(CurrentFile())
            && !ui::prompter().confirm(App->Translate("File is in use") + QStringLiteral("\r\n")
                                       + App->Translate("Delete record?")))
            return;
    }
    log.remove();
}

void TImportLog::ClearLog()
{
    if (!ui::prompter().confirm(App->Translate("Clear list?")))
        return;
    // Every log row is deleted, whatever the filter, and the log is reopened so that it shows as
    // empty.
    data::Query clear(Data.DM.DatabasePortal, Data.pFIBTransaction3);
    clear.setSql({"delete from errors"});
    clear.execute();
    data::DataSet &log = Data.tErrors;
    log.close();
    log.open();
    Data.Counters.Recount(Data.DM.DatabasePortal, Data.pFIBTransaction4);
}

TFoundList::TFoundList(TScannerData &data)
    : Data(data)
{
}

void TFoundList::TickFound(Tick tick)
{
    data::DataSet &found = Data.Tfound;
    if (!found.isOpen())
        return;
    // The bookmark brings the list back to the row that was current before the walk.
    const data::DataSet::Bookmark current = found.bookmark();
    found.first();
    while (!found.eof()) {
        const bool ticked = found.field("CONVERT").toInt() != 0;
        // Invert flips each row. Only rows whose tick changes are edited and posted.
        const bool wanted = tick == Tick::All ? true : tick == Tick::None ? false : !ticked;
        if (wanted != ticked) {
            found.edit();
            found.setField("CONVERT", wanted ? 1 : 0);
            found.post();
        }
        found.next();
    }
    found.gotoBookmark(current);
}

void TFoundList::ClearFound()
{
    data::Query clear(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    clear.setSql({"delete from founded"});
    clear.execute();
    ReopenFoundList(Data);
}

void TFoundList::RemoveSucceeded()
{
    data::Query clear(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    // Only rows whose FB2 code is 0 are removed.
    clear.setSql({"delete from founded where fb2=0"});
    clear.execute();
    ReopenFoundList(Data);
}

// A closed queue stays closed, but its counts are still taken afresh.
void ReopenFoundList(TScannerData &data)
{
    data::DataSet &found = data.Tfound;
    const bool wasOpen = found.isOpen();
    found.close();
    if (wasOpen)
        found.open();
    data.Counters.CountReady(data.DM.DatabasePortal, data.pFIBTransaction4);
}
