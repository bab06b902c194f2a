/*
 * Holds the import's shared state. FOUNDED (the queue) and ERRORS (the log) are datasets on the
 * portal connection, each with its own transaction. Each has generator-filled keys, per-post
 * commits and a calculated "stem" column. DBMain is the library connection, and the settings sit
 * alongside it. ReadSettings must run before Connect, which attaches to DataBaseFile. Disconnect
 * undoes Connect and saves the settings. TQueueBatch turns the queue's per-post commits off for
 * one bulk commit on pFIBTransaction4.
 */
#include "import/UScannerData.h"

#include "core/UApp.h"
#include "database/ImportJournal.h"
#include "database/UDMLibrary.h"
#include "platform/data/AutoCommit.h"
#include "platform/text/IniFile.h"

#include <QFileInfo>

namespace {

QString stemOf(const data::DataSet &dataSet, int row)
{
    // Returns the last path component, so "/books/a/x.fb2.zip" gives "x.fb2.zip".
    return QFileInfo(dataSet.value(row, "FILENAME").toString()).fileName();
}

} // namespace

// Members are initialised in declaration order. The transactions are declared before Tfound and
// tErrors, so the references passed here are already built.
TScannerData::TScannerData(TDMLibrary &dm)
    : DM(dm),
      ScannerIniPath(App->IniFileName),
      pFIBTransaction3(dm.DatabasePortal),
      pFIBTransaction4(dm.DatabasePortal),
      Tfound(dm.DatabasePortal, pFIBTransaction4),
      tErrors(dm.DatabasePortal, pFIBTransaction3)
{
    Tfound.setSql({"SELECT", " FB2,", " CONVERT,", " FILENAME,", " FOUNDEDID,", " DATEFOUND", "FROM", " FOUNDED "});
    Tfound.setKeyFields({"FOUNDEDID"});
    // Update, delete and refresh match the key by its OLD_ value, the one the row had when it was
    // read.
    Tfound.setUpdateSql({
        .insert = "INSERT INTO FOUNDED(\n FB2,\n CONVERT,\n FILENAME,\n FOUNDEDID,\n DATEFOUND\n)\n"
                  "VALUES(\n :FB2,\n :CONVERT,\n :FILENAME,\n :FOUNDEDID,\n :DATEFOUND\n)",
        .update = "UPDATE FOUNDED\nSET \n FB2 = :FB2,\n CONVERT = :CONVERT,\n FILENAME = :FILENAME,\n"
                  " DATEFOUND = :DATEFOUND\nWHERE\n FOUNDEDID = :OLD_FOUNDEDID",
        .remove = "DELETE FROM\n FOUNDED\nWHERE\n  FOUNDEDID = :OLD_FOUNDEDID",
        .refresh = "SELECT\n FB2,\n CONVERT,\n FILENAME,\n FOUNDEDID,\n DATEFOUND\nFROM\n FOUNDED \n WHERE \n"
                   "  FOUNDED.FOUNDEDID = :OLD_FOUNDEDID",
    });
    // New rows take FOUNDEDID from the generator.
    Tfound.setGenerator("GEN_FOUNDED_ID", "FOUNDEDID");
    // Each post commits on its own until a TQueueBatch switches this off.
    Tfound.setAutoCommit(true);
    // Empty strings are stored as NULL.
    Tfound.setEmptyStringsAsNull(true);
    Tfound.addCalculatedField("stem", stemOf);

    tErrors.setSql({"SELECT", " FB2,", " CONVERT,", " FILENAME,", " ERRDESCRIPT,", " ERRORID,", " BOOKINLIB,",
                    " ERRDETAIL,", " DATEPROCESS,", " FILEDATE", "FROM", " ERRORS "});
    tErrors.setKeyFields({"ERRORID"});
    tErrors.setUpdateSql({
        .insert = "INSERT INTO ERRORS(\n FB2,\n CONVERT,\n FILENAME,\n ERRDESCRIPT,\n ERRORID,\n BOOKINLIB,\n"
                  " ERRDETAIL,\n DATEPROCESS,\n FILEDATE\n)\nVALUES(\n :FB2,\n :CONVERT,\n :FILENAME,\n"
                  " :ERRDESCRIPT,\n :ERRORID,\n :BOOKINLIB,\n :ERRDETAIL,\n :DATEPROCESS,\n :FILEDATE\n)",
        .update = "UPDATE ERRORS\nSET \n FB2 = :FB2,\n CONVERT = :CONVERT,\n FILENAME = :FILENAME,\n"
                  " ERRDESCRIPT = :ERRDESCRIPT,\n BOOKINLIB = :BOOKINLIB,\n ERRDETAIL = :ERRDETAIL,\n"
                  " DATEPROCESS = :DATEPROCESS,\n FILEDATE = :FILEDATE\nWHERE\n ERRORID = :OLD_ERRORID",
        .remove = "DELETE FROM\n ERRORS\nWHERE\n  ERRORID = :OLD_ERRORID",
        .refresh = "SELECT\n FB2,\n CONVERT,\n FILENAME,\n ERRDESCRIPT,\n ERRORID,\n BOOKINLIB,\n ERRDETAIL,\n"
                   " DATEPROCESS,\n FILEDATE\nFROM\n ERRORS \n WHERE \n  ERRORS.ERRORID = :OLD_ERRORID",
    });
    tErrors.setGenerator("GEN_ERRORS_ID", "ERRORID");
    tErrors.setAutoCommit(true);
    tErrors.setEmptyStringsAsNull(true);
    tErrors.addCalculatedField("stem", stemOf);
}

TScannerData::~TScannerData()
{
    // The datasets are closed here, while their transactions and connection are still alive.
    Tfound.close();
    tErrors.close();
}

void TScannerData::ReadSettings()
{
    const text::IniFile ini(ScannerIniPath);
    // The defaults are an empty DataBaseFile, subfolders on, and the program's folder as the last
    // folder.
    DataBaseFile = ini.readString("Common", "DataBaseFile", "");
    IncludeSubfolders = ini.readBool("Scanner", "IncludeSubfolders", true);
    LastFolder = ini.readString("Scanner", "LastFolder", App->ExeDir);
}

void TScannerData::Connect()
{
    // Attaches only when not yet attached, so showing the log window again reuses the open
    // connection.
    if (!DBMain.isConnected())
        DBMain.attach(TDMLibrary::LibraryParams(DataBaseFile));
    DM.ConnectPortal();
    // Runs on every Connect, after both connections are up.
    database::ReconcileInterruptedImport(DM.DatabasePortal, DBMain, DataBaseFile, App->WorkMode, App->MountPoint);
}

void TScannerData::Disconnect()
{
    if (pFIBTransaction3.isActive())
        pFIBTransaction3.commit();
    tErrors.close();
    Tfound.close();
    DM.DisconnectPortal();
    if (DBMain.isConnected())
        DBMain.detach();
    text::IniFile ini(ScannerIniPath);
    // Only the two Scanner keys are written. DataBaseFile is read but never saved here.
    ini.writeBool("Scanner", "IncludeSubfolders", IncludeSubfolders);
    ini.writeString("Scanner", "LastFolder", LastFolder);
    ini.save();
}

TQueueBatch::TQueueBatch(TScannerData &data)
    : Queue(data.Tfound), Transaction(data.pFIBTransaction4)
{
    // Posts now pile up in pFIBTransaction4 until Commit.
    Queue.setAutoCommit(false);
}

TQueueBatch::~TQueueBatch()
{
    // After an explicit Commit, the destructor does nothing.
    if (!Open)
        return;
    try {
        // Errors are swallowed, because a destructor may run during the unwinding of another
        // exception.
        Commit();
    } catch (const std::exception &) {
        // Only an error that already ends the search gets here; it is the one reported.
    }
}

void TQueueBatch::Commit()
{
    // Cleared first, so a failing commit is not tried again by the destructor.
    Open = false;
    // Per-post commits come back even if the commit below fails.
    Queue.setAutoCommit(true);
    // An inactive transaction means nothing was posted, so there is nothing to commit.
    if (Transaction.isActive())
        data::commitAfter(Transaction, true, [] {});
}
