#pragma once
// Imports one found file, a plain FB2 file or a ZIP archive holding one, into the library
// through the import's own connection, and says what became of it.
#include "import/ImportResult.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class AuthorSynonyms;
class TScannerData;
class Tbook;

// The outputs of one file. The caller keeps the detail lines (ERRORS.ERRDETAIL) and empties them
// before each file.
struct FileImportOutcome {
    int ResultCode = irAdded;
    QString Description;
    QString BookInLib;
    QDateTime FileDate;
    QStringList Details;
};

class TFileImport
{
public:
    explicit TFileImport(TScannerData &data);
    ~TFileImport();
    TFileImport(const TFileImport &) = delete;
    TFileImport &operator=(const TFileImport &) = delete;

    // Brings the file into the temporary folder, reads its description, names and zips it and
    // adds it to the library: a new book, a duplicate, or a newer version that replaces the
    // stored one. With Replace the duplicate check is skipped. The outcome is written into
    // `outcome`; a file that cannot be brought in at all ends with a result code of its own.
    //
    // Each file is one unit of work in the import transaction, committed (retaining) or rolled
    // back (retaining) before this returns; the statements are prepared on the first file and
    // again whenever the transaction has to be started (a connection opened anew). The source file
    // is never changed or deleted. Only a library connection that is not open raises (fb::Error):
    // then no file can be imported.
    void ProcessFile(const QString &FileName, bool Replace, FileImportOutcome &outcome);

private:
    struct Statements;

    void PrepareStatements();
    // Valid once PrepareStatements has run.
    AuthorSynonyms &Synonyms();
    void AddToDatabase(Tbook &book, const QString &ArchivePath, const QString &StorageFolder,
                       bool Replace, FileImportOutcome &outcome);

    TScannerData &Data;
    std::unique_ptr<Statements> q;
    // The translated name of the statement being run for the current file, so that the
    // description of a failure can name it.
    QString StepText;
};
