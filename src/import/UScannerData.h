#pragma once
// The import tool's data: its own connection to the library, on which every statement of the
// import runs; the found-files queue (FOUNDED) and the import log (ERRORS) in the portal
// database; and the import's settings. The import windows share one instance.
#include "import/ScannerCounters.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Database.h"
#include "platform/fb/Transaction.h"

#include <QString>

class TDMLibrary;

class TScannerData
{
public:
    explicit TScannerData(TDMLibrary &dm);
    ~TScannerData();
    TScannerData(const TScannerData &) = delete;
    TScannerData &operator=(const TScannerData &) = delete;

    // Reads [Common] DataBaseFile, [Scanner] IncludeSubfolders and LastFolder from the settings
    // file at ScannerIniPath.
    void ReadSettings();
    // Connects the library connection to DataBaseFile and the portal connection to TOMESTACK.FDB;
    // a connection that is open stays open. Raises the engine's error when one fails. Then
    // brings the queue and the log in line with a library that a run was interrupted in
    // (database::ReconcileInterruptedImport).
    void Connect();
    // Commits the log, disconnects both connections, closes the queue and writes the import's two
    // settings back.
    void Disconnect();

    TDMLibrary &DM;
    QString ScannerIniPath;
    QString DataBaseFile;
    bool IncludeSubfolders = true;
    QString LastFolder;

    fb::Database DBMain;
    // Every statement of the import pipeline runs in this one transaction.
    fb::Transaction pFIBTransaction1{DBMain};
    // The log and "delete from errors".
    fb::Transaction pFIBTransaction3;
    // The queue, its counts and its deletes.
    fb::Transaction pFIBTransaction4;

    data::DataSet Tfound;
    data::DataSet tErrors;

    // The counts and the Stop switch of the scan and the run, shown by the import windows.
    TScannerCounters Counters;
};

// Queues files in bulk: while it stands, the rows posted to the queue are not committed one by
// one but together, by Commit, or when it goes (also after an error, so that the rows posted
// before it stay). A commit per row would cost a forced write of the portal per queued file.
class TQueueBatch
{
public:
    explicit TQueueBatch(TScannerData &data);
    // Commits what Commit did not, quietly.
    ~TQueueBatch();
    TQueueBatch(const TQueueBatch &) = delete;
    TQueueBatch &operator=(const TQueueBatch &) = delete;

    // Commits the rows posted so far and ends the batch: the queue commits each post again. The
    // engine's error goes on when the commit fails (the rows are then rolled back).
    void Commit();

private:
    data::DataSet &Queue;
    fb::Transaction &Transaction;
    bool Open = true;
};
