#pragma once
// The statements of the three book lists that follow the Authors, Sequences and Genres pages, in
// the normal variant and in the variant that leaves out the books the user has read.
class TDMLibrary;

void WriteBookQueries(TDMLibrary &dm, bool hideRead);
