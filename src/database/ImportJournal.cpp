#include "database/ImportJournal.h"

#include "core/UErrLog.h"
#include "database/SchemaObjects.h"
#include "database/SqlScripts.h"
#include "database/StagingLeftovers.h"
#include "platform/fb/ConnectParams.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <vector>

namespace database {
namespace {

// The FOUNDEDID of a replacement made from the log, which has no queue row.
constexpr qint64 ReplacementFoundedId = 0;

// Runs one statement on the portal with the journal's parameters and commits it.
void writeJournal(fb::Database &portal, const QString &sql, qint64 errorId, const QString &libraryFile,
                  std::optional<qint64> bookId = std::nullopt)
{
    EnsureImportJournal(portal);
    fb::Transaction work(portal);
    work.start();
    fb::Statement statement(portal, work, sql);
    statement.setInt(QStringLiteral("FOUNDEDID"), ReplacementFoundedId);
    statement.setInt(QStringLiteral("ERRORID"), errorId);
    statement.setString(QStringLiteral("LIBRARY"), JournalLibraryName(libraryFile));
    if (bookId)
        statement.setInt(QStringLiteral("BOOKID"), *bookId);
    statement.execute();
    work.commit();
}

// One file of a run, or one replacement, that the journal holds.
struct Journaled
{
    qint64 FoundedId;
    qint64 ErrorId;
    qint64 BookId;
};

// The journal's rows for the library, and the names they were written under: its own, and the
// spellings of the same file that an earlier version wrote. The journal holds the files of
// unfinished runs only, so all of it is read.
struct JournalOfLibrary
{
    std::vector<Journaled> Files;
    QSet<QString> Names;
};

JournalOfLibrary journalOf(fb::Database &portal, fb::Transaction &work, const QString &libraryFile)
{
    const QString name = JournalLibraryName(libraryFile);
    JournalOfLibrary journal;
    fb::Statement rows(portal, work, QStringLiteral("select FOUNDEDID, ERRORID, BOOKID, LIBRARY from IMPORT_PENDING"));
    rows.open();
    while (rows.fetch()) {
        const QString written = rows.value(3).toString();
        if (written != name && JournalLibraryName(written) != name)
            continue;
        journal.Files.push_back({rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toLongLong()});
        journal.Names.insert(written);
    }
    rows.close();
    return journal;
}

// True when the journal holds rows for the library: a run on it was interrupted.
bool journalHolds(fb::Database &portal, const QString &libraryFile)
{
    EnsureImportJournal(portal);
    fb::Transaction read(portal, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    const bool holds = !journalOf(portal, read, libraryFile).Files.empty();
    read.commit();
    return holds;
}

} // namespace

QString JournalLibraryName(const QString &libraryFile)
{
    fb::ConnectParams params;
    params.database = libraryFile;
    if (params.isServer())
        return libraryFile;
    const QFileInfo file(libraryFile);
    const QString real = file.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : real;
}

QString JournalFileSql()
{
    return QStringLiteral("INSERT INTO IMPORT_PENDING (FOUNDEDID, ERRORID, BOOKID, LIBRARY) VALUES "
                          "(:FOUNDEDID, :ERRORID, :BOOKID, :LIBRARY)");
}

QString ForgetRunSql()
{
    return QStringLiteral("DELETE FROM IMPORT_PENDING WHERE LIBRARY = :LIBRARY AND FOUNDEDID <> %1")
        .arg(ReplacementFoundedId);
}

void JournalReplacement(fb::Database &portal, qint64 errorId, qint64 bookId, const QString &libraryFile)
{
    writeJournal(portal, JournalFileSql(), errorId, libraryFile, bookId);
}

void ForgetReplacement(fb::Database &portal, qint64 errorId, const QString &libraryFile)
{
    writeJournal(portal,
                 QStringLiteral("DELETE FROM IMPORT_PENDING WHERE FOUNDEDID = :FOUNDEDID AND ERRORID = :ERRORID "
                                "AND LIBRARY = :LIBRARY"),
                 errorId, libraryFile);
}

void EnsureImportJournal(fb::Database &portal)
{
    if (SchemaHolds(portal, {SchemaObject::Kind::Table, "IMPORT_PENDING"}))
        return;
    ReleaseOrphanedPages(portal);
    portal.executeScript(sqlScript(QStringLiteral("import-journal.sql")));
}

int ReconcileImportJournal(fb::Database &portal, fb::Database &library, const QString &libraryFile)
{
    EnsureImportJournal(portal);
    fb::Transaction work(portal);
    work.start();
    const auto [files, names] = journalOf(portal, work, libraryFile);
    if (files.empty()) {
        work.commit();
        return 0;
    }

    fb::Transaction read(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement book(library, read, QStringLiteral("select count(*) from book where bookid = :bookid"));
    fb::Statement requeue(portal, work, QStringLiteral("UPDATE FOUNDED SET FB2 = 6, CONVERT = 1 WHERE FOUNDEDID = :FOUNDEDID"));
    fb::Statement unlog(portal, work, QStringLiteral("DELETE FROM ERRORS WHERE ERRORID = :ERRORID"));
    fb::Statement updated(portal, work,
                          QStringLiteral("UPDATE ERRORS SET FB2 = 7, ERRDESCRIPT = NULL, BOOKINLIB = NULL WHERE ERRORID = :ERRORID"));
    for (const Journaled &file : files) {
        book.setInt(QStringLiteral("bookid"), file.BookId);
        book.open();
        const bool in = book.fetch() && book.value(0).toLongLong() > 0;
        book.close();
        if (file.FoundedId == ReplacementFoundedId) {
            if (in) {
                updated.setInt(QStringLiteral("ERRORID"), file.ErrorId);
                updated.execute();
            }
            continue;
        }
        if (in)
            continue;
        requeue.setInt(QStringLiteral("FOUNDEDID"), file.FoundedId);
        requeue.execute();
        unlog.setInt(QStringLiteral("ERRORID"), file.ErrorId);
        unlog.execute();
    }
    read.commit();
    fb::Statement done(portal, work, QStringLiteral("DELETE FROM IMPORT_PENDING WHERE LIBRARY = :LIBRARY"));
    for (const QString &name : names) {
        done.setString(QStringLiteral("LIBRARY"), name);
        done.execute();
    }
    work.commit();
    return int(files.size());
}

void ReconcileInterruptedImport(fb::Database &portal, fb::Database &library, const QString &libraryFile,
                                int workMode, const QString &mountPoint)
{
    try {
        // The staged files are moved while the journal still tells that a run was interrupted:
        // an opening that ends before it has moved them all leaves the rest to the next one.
        const bool stagedLeftBehind = workMode != 0 && StagingLeftBehind(mountPoint);
        if (stagedLeftBehind || (workMode != 0 && journalHolds(portal, libraryFile)))
            ClearStagingLeftovers(library, mountPoint);
        ReconcileImportJournal(portal, library, libraryFile);
        if (stagedLeftBehind)
            ForgetStagingLeftBehind(mountPoint);
    } catch (const std::exception &e) {
        if (ErrLog)
            ErrLog->Append(QStringLiteral("ImportJournal"), QStringLiteral("ReconcileInterruptedImport"),
                           libraryFile, QString::fromUtf8(e.what()));
    }
}

} // namespace database
