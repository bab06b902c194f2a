#include "import/ImportRun.h"

#include "core/UApp.h"
#include "core/UErrLog.h"
#include "database/IndexStatistics.h"
#include "database/UDMLibrary.h"
#include "import/StagingLeftovers.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "fb2/UZipUnzip.h"
#include "platform/data/Query.h"
#include "platform/fb/Error.h"
#include "platform/ui/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <stdexcept>

namespace {

// Lengths of the ERRORS columns: a longer text would fail the insert and end the run.
constexpr int DescriptionLength = 254;
constexpr int BookInLibLength = 30;

QString detailText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

TImportRun::TImportRun(TScannerData &data)
    : Data(data)
{
}

void TImportRun::Run()
{
    ProcessedCount = 0;
    PrepareMountPoint();
    TScannerCounters &counters = Data.Counters;
    counters.StopRequested = false;
    counters.Running = true;
    const auto idle = qScopeGuard([&counters] { counters.Running = false; });
    try {
        WalkQueue();
    } catch (...) {
        // The error that ended the run is the one to report; a log that cannot be reopened
        // after it adds nothing.
        try {
            ReopenLog();
        } catch (...) {
        }
        throw;
    }
    ReopenLog();
    if (ProcessedCount > 0 && Data.DBMain.isConnected()) {
        try {
            database::RecomputeIndexStatistics(Data.DBMain);
        } catch (const std::exception &) {
            // Only the speed of the browse lists depends on it; the books are in.
        }
    }
}

void TImportRun::PrepareMountPoint()
{
    if (App->WorkMode == 0)
        return;
    if (App->MountPoint.isEmpty() || !QDir().mkpath(App->MountPoint))
        throw std::runtime_error(
            (App->Translate("Unable to create directory") + QLatin1Char(' ') + App->MountPoint).toStdString());
    App->MountPoint = TApp::AddTrailingBackslash(App->MountPoint);
}

void TImportRun::WalkQueue()
{
    data::DataSet &found = Data.Tfound;
    if (!found.isOpen()) {
        ui::prompter().warning(App->Translate("List of file is empty!"));
        return;
    }
    try {
        Data.Connect();
    } catch (const std::exception &) {
        // Every file would fail the same way and lose its tick: nothing is processed.
        ui::prompter().message(App->Translate("Database connection failed"));
        return;
    }
    if (App->WorkMode != 0)
        ClearStagingLeftovers(Data.DBMain, App->MountPoint);

    TFileImport import(Data);
    data::Query logRow(Data.DM.DatabasePortal, Data.pFIBTransaction3);
    logRow.setSql({"INSERT INTO ERRORS (FB2, CONVERT, FILENAME, ERRDESCRIPT, BOOKINLIB, ERRDETAIL, DATEPROCESS, FILEDATE)",
                   "VALUES (:FB2, 0, :FILENAME, :ERRDESCRIPT, :BOOKINLIB, :ERRDETAIL, :DATEPROCESS, :FILEDATE)"});

    const bool &stop = Data.Counters.StopRequested;
    try {
        found.first();
        while (!found.eof()) {
            if (found.field("CONVERT").toInt() != 0) {
                // The Stop button is served here, once per file: a click made while the previous
                // file was imported ends the run before this one starts.
                QCoreApplication::processEvents();
                if (stop)
                    break;
                ProcessRow(import, logRow);
            }
            if (stop)
                break;
            found.next();
        }
    } catch (const fb::Error &e) {
        if (!fb::isConnectionLost(e))
            throw;
        // The file in hand and all after it stay waiting for a run on a new connection.
        Data.DBMain.abandon();
        if (ErrLog)
            ErrLog->Append(QStringLiteral("ImportRun"), QStringLiteral("TImportRun.Run"),
                           App->Translate("Database connection failed"), e.message());
        ui::prompter().error(App->Translate("Database connection failed"));
    }
}


void TImportRun::ProcessRow(TFileImport &import, data::Query &logRow)
{
    data::DataSet &found = Data.Tfound;
    const QString fileName = found.field("FILENAME").toString();
    if (OnFileStarted)
        OnFileStarted(fileName);

    FileImportOutcome outcome;
    try {
        import.ProcessFile(fileName, false, outcome);
    } catch (const fb::Error &e) {
        // A lost connection ends the run before this file is marked.
        if (fb::isConnectionLost(e))
            throw;
        outcome.ResultCode = irDatabaseError;
        outcome.Description = e.message();
        outcome.BookInLib.clear();
    } catch (const std::exception &e) {
        outcome.ResultCode = irDatabaseError;
        outcome.Description = QString::fromStdString(e.what());
        outcome.BookInLib.clear();
    } catch (...) {
        outcome.ResultCode = irDatabaseError;
        outcome.Description = App->Translate("Unknown error");
        outcome.BookInLib.clear();
    }
    if (outcome.ResultCode == irDatabaseError) {
        // Whatever the failed file left unfinished in the import transaction must not be
        // committed with the next file.
        try {
            if (Data.pFIBTransaction1.isActive())
                Data.pFIBTransaction1.rollbackRetaining();
        } catch (const std::exception &) {
        }
    }
    const int code = outcome.ResultCode;

    Data.Counters.CountResult(code);
    if (OnCounted)
        OnCounted(code);

    found.edit();
    found.setField("FB2", code);
    found.setField("CONVERT", 0);
    found.post();

    const bool added = code == irAdded;
    logRow.setParam("FB2", code);
    logRow.setParam("FILENAME", fileName);
    logRow.setParam("ERRDESCRIPT", added ? QVariant() : nullWhenEmpty(outcome.Description.left(DescriptionLength)));
    logRow.setParam("BOOKINLIB", added ? QVariant() : nullWhenEmpty(outcome.BookInLib.left(BookInLibLength)));
    logRow.setParam("ERRDETAIL", nullWhenEmpty(detailText(outcome.Details)));
    logRow.setParam("DATEPROCESS", QDateTime::currentDateTime());
    logRow.setParam("FILEDATE", outcome.FileDate.isValid() ? QVariant(outcome.FileDate) : QVariant());
    logRow.execute();
    ++ProcessedCount;

    // The book text of a file that was not stored is of no further use.
    if (code != irAdded && code != irUpdated)
        QFile::remove(TApp::AddTrailingBackslash(App->TmpFolder) + QLatin1String(TempBookName));
}

void TImportRun::ReopenLog()
{
    data::DataSet &log = Data.tErrors;
    log.close();
    log.open();
    log.last();
}
