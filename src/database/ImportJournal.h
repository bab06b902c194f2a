#pragma once
// The import's journal in the portal (IMPORT_PENDING): which files of an import run a library is
// committing. It keeps the found-files queue and the import log in agreement with the library
// when a run ends between the portal's commit of a group's rows and their confirmation after the
// library's commit.
#include <QString>

namespace fb {
class Database;
}

namespace database {

// The name under which the journal keeps a library: a local file by its real path (links, "."
// and ".." resolved, relative to the working folder), so that every spelling of the file finds
// the same rows; a file on a server ("host:path") by its name as it stands.
QString JournalLibraryName(const QString &libraryFile);

// Makes IMPORT_PENDING in a portal that lacks it (one made before it existed), after the pages
// that a creation cut short by a kill left (ReleaseOrphanedPages).
// Throws fb::Error when the engine refuses.
void EnsureImportJournal(fb::Database &portal);

// Brings the queue and the log in line with the library for every file that the journal holds
// for `libraryFile` (also rows that an earlier version wrote under another spelling of the same
// file): a file whose book is in the library keeps its log row (its book got in); a
// file whose book is not is queued again, ticked and waiting (code 6), and loses its log row.
// A replacement made from the log (JournalReplacement) whose book is in the library gets its log
// row marked as updated (code 7, no description, no book-in-library id), as the replace command
// marks it; one whose book is not keeps its row. The journal's rows for the library go. Returns
// the number of rows the journal held for it. Throws fb::Error when either database cannot be read or
// the portal cannot be written; nothing is changed then.
int ReconcileImportJournal(fb::Database &portal, fb::Database &library, const QString &libraryFile);

// The statement that journals one file of a run: FOUNDEDID, ERRORID, BOOKID and LIBRARY (the
// library's JournalLibraryName) are its parameters. And the one that empties the journal of a
// run's files for LIBRARY, the replacements (FOUNDEDID 0) left aside.
QString JournalFileSql();
QString ForgetRunSql();

// Records, in a transaction of its own, that the log row ERRORID is being replaced by the book
// BOOKID of `libraryFile`: written just before the library commits the book, forgotten
// (ForgetReplacement) once the row is updated or the replacement has failed.
void JournalReplacement(fb::Database &portal, qint64 errorId, qint64 bookId, const QString &libraryFile);
void ForgetReplacement(fb::Database &portal, qint64 errorId, const QString &libraryFile);

// What opening a library does for the import: when the journal holds rows for the library, or an
// import left its StagingMark behind (a run was interrupted), and the library keeps its books as
// files (storage mode 1), the files that the run left staged are moved onto their places or
// removed; then the journal is reconciled. The journal's rows go only after the moves, so that an
// opening that ends half-way leaves the rest to the next one. A portal or a library that cannot be
// asked leaves both for the next opening; the error is logged.
void ReconcileInterruptedImport(fb::Database &portal, fb::Database &library, const QString &libraryFile,
                                int workMode, const QString &mountPoint);

} // namespace database
