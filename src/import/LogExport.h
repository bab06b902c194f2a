#pragma once
// The import log as a text file, one line per log row, for reading or mailing outside the
// program.
#include <QString>

namespace data {
class DataSet;
}

// Writes every row of the log dataset (ERRORS, in the order and with the filter it has now) to
// FileName, replacing the file only once it is complete. Each line is the row's fields joined by
// " | ", every part trimmed:
//   code 0:     date processed, file, detail lines 1 and 2, "Successful added" (translated)
//   codes 4, 7: date processed, file, detail lines 1 and 2, description, detail lines 5, 6 and 7
//   any other:  date processed, file, two empty parts, description
// The date is in the locale's short date and time format; a detail line that a row lacks is an
// empty part. Lines end with CR LF; the text is UTF-8. Throws std::runtime_error naming the file
// when it cannot be written, and fb::Error when the log cannot be read.
void ExportLog(data::DataSet &log, const QString &FileName);
