#pragma once
// The statements of the three book lists that follow the Authors, Sequences and Genres pages, in
// the normal variant and in the variant that leaves out the books the user has read.
#include <QString>

class TDMLibrary;

void WriteBookQueries(TDMLibrary &dm, bool hideRead);

// The condition (in brackets) that holds for the books whose FILENAME is the statement parameter
// `param`, written so that the engine finds them through the index on the first 250 characters of
// the name (BOOK_IDX7) instead of reading the whole BOOK table.
QString FileNameIs(const char *param);
