#pragma once
// Imports found files, plain FB2 files or ZIP archives holding one, into the library through the
// import's own connection, and says what became of each.
#include "import/ImportPrepare.h"
#include "import/ImportResult.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fb {
class Statement;
}

class AuthorSynonyms;
class TBookFilePlacement;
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
    // The BOOKID of the book this file added (codes 0 and 7) while it waits for the commit or
    // once it is in; 0 when it added none.
    qint64 BookId = 0;
};

// The outcome as the log's columns take it (ERRORS.ERRDESCRIPT, BOOKINLIB, ERRDETAIL): texts cut
// to their columns, the details one per line ended by CR LF, an empty text as NULL. An added book
// keeps no description.
struct LogRowValues {
    QVariant Description;
    QVariant BookInLib;
    QVariant Details;
};
LogRowValues LogValuesOf(const FileImportOutcome &outcome);
// The statement that adds one file's row to the import log and returns its ERRORID: FB2,
// FILENAME, ERRDESCRIPT, BOOKINLIB, ERRDETAIL, DATEPROCESS and FILEDATE are its parameters.
QString LogRowSql();
// Sets FB2, ERRDESCRIPT, BOOKINLIB and ERRDETAIL of a log statement from the outcome.
void SetLogValues(fb::Statement &statement, const FileImportOutcome &outcome);

class TFileImport
{
public:
    explicit TFileImport(TScannerData &data);
    // Rolls back what was added and not committed.
    ~TFileImport();
    TFileImport(const TFileImport &) = delete;
    TFileImport &operator=(const TFileImport &) = delete;

    // One file on its own: prepares it (PrepareImportFile), adds it (AddPrepared) and commits
    // (CommitGroup). The source file is never changed or deleted. Only a library connection that
    // is not open raises (fb::Error): then no file can be imported.
    void ProcessFile(const QString &FileName, bool Replace, FileImportOutcome &outcome);

    // The settings the preparation of a file reads, taken from the application now.
    static ImportPrepareSettings PrepareSettings();

    // Adds a prepared file to the library's open group of work: a new book, a duplicate, or a
    // newer version that replaces the stored one (with Replace the duplicate check is skipped).
    // The outcome is written into `outcome`, which must stay in place until the group is
    // committed: a book is added or updated only once CommitGroup has run, which may still turn
    // it into a failure. Each file runs under a savepoint: a file that fails undoes its own work
    // and nothing of the others. The library's synonyms are looked up here; a first author
    // that they change renames the prepared archive. The statements are prepared on the first
    // file and again whenever the transaction has to be started (a connection opened anew).
    // In storage mode 1 a file whose place another uncommitted book of the group took commits
    // the group first. Only a library connection that is not open raises (fb::Error).
    void AddPrepared(PreparedFile &file, bool Replace, FileImportOutcome &outcome);

    // Commits the files added since the last commit, then moves their files onto their places
    // and deletes the files of the books they replaced. A book whose file cannot be placed is
    // taken out again and ends with code 5; when the commit itself fails, every book of the group
    // does. Raises only what BeforeCommit or AfterCommit raise, and the engine's error of a
    // connection lost in the commit (whose outcome is then unknown).
    void CommitGroup();

    // Run by every commit that takes added books into the library (CommitGroup, and the commit
    // that AddPrepared makes itself), just before it: the caller records the outcomes of the files
    // it added so far, so that no book reaches the library without them. What it raises leaves
    // the group uncommitted.
    std::function<void()> BeforeCommit;
    // Run once such a commit is over and the outcomes of its files are final, also when the
    // commit failed and the books went.
    std::function<void()> AfterCommit;

private:
    struct Statements;
    // A book written in the open group, waiting for the commit.
    struct PendingBook {
        FileImportOutcome *Outcome;
        std::unique_ptr<TBookFilePlacement> Placement;
        qint64 BookId;
    };

    void PrepareStatements();
    // Valid once PrepareStatements has run.
    AuthorSynonyms &Synonyms();
    void AddToDatabase(Tbook &book, const PreparedFile &file, bool Replace, FileImportOutcome &outcome);
    // After a failure in one book: back to the savepoint taken before it. When even that fails,
    // the whole group is lost (AbandonGroup).
    void UndoBook(const QString &reason);
    // Rolls the open group back; every book of it ends with code 5 for `reason`.
    void AbandonGroup(const QString &reason) noexcept;
    // Deletes the committed books whose files could not be placed.
    void RemoveUnplaced(const std::vector<qint64> &unplaced) noexcept;

    TScannerData &Data;
    std::unique_ptr<Statements> q;
    // The translated name of the statement being run for the current file, so that the
    // description of a failure can name it.
    QString StepText;
    std::vector<PendingBook> Pending;
    // The places of the files staged by the open group (storage mode 1).
    QSet<QString> StagedTargets;
};
