#pragma once
// The statements of the three book lists that follow the Authors, Sequences and Genres pages, in
// the normal variant and in the variant that leaves out the books the user has read.
#include <QString>

#include <optional>

class TDMLibrary;
namespace fb {
class Statement;
}

void WriteBookQueries(TDMLibrary &dm, bool hideRead);

// The condition (in brackets) that holds for the books whose FILENAME is the statement parameter
// `param`, written so that the engine finds them through the index on the first 250 characters of
// the name (BOOK_IDX7) instead of reading the whole BOOK table.
QString FileNameIs(const char *param);

// The statement that counts the BOOK rows naming a path relative to the mount point, written with
// "/" or with "\" between its parts; with `otherThanBook` it leaves out the row of one book. Ask
// it with StoredNameTaken.
QString StoredNameCountSql(bool otherThanBook = false);

// True when a BOOK row names the path (relative to the mount point, "/" or "\" between parts).
// `count` is a statement of StoredNameCountSql; the row of `excludedBookId` is left out, which
// must be given exactly when the statement was made with `otherThanBook`.
bool StoredNameTaken(fb::Statement &count, const QString &stored, std::optional<qint64> excludedBookId = std::nullopt);
