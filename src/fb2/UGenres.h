#pragma once
// The genre-list reader: a genre-list XML file (genre groups with their Russian and English
// titles, their genres and the genres' alternative codes) read into the three catalogue tables.
#include "database/GenreCatalogue.h"

#include <QString>

class TGenres : public GenreCatalogue
{
public:
    // Status after a file that is not well-formed XML (or cannot be read).
    static constexpr int ParseError = 2;

    // Appends the file's groups, genres and alternative codes, in document order, to Groups,
    // Genres and Alternates (each load is meant for a fresh reader). A text longer than its
    // column is cut to the column's width. A file that cannot be parsed leaves the tables as
    // they were, sets Status to ParseError and LastError to the parser's reason without its line
    // break. A genre or subgenre element without any attribute, or with a blank first one, has no
    // code: it is left out with what it holds, and Skipped counts it. Every row of Genres is
    // thus a genre that loading the catalogue writes into the library. The parser reads no DTD, no external entity and
    // nothing from the network.
    void Load(const QString &FileName);

    QString LastError;
    int Status = 0;
    int Skipped = 0;
};
