#pragma once
// The genre catalogue as read from a genre-list file: groups, genres and alternative codes, the
// rows the library keeps in GRGENRE, GENRE and GENREALT.
#include <QString>

#include <vector>

struct GenreGroupRow
{
    QString grgenreid; // at most 30 characters
    QString name;      // 30
    QString engname;   // 30
};

struct GenreRow
{
    QString grgenreid; // 30
    QString genreid;   // 25
    QString rusname;   // 51
    QString engname;   // 50
};

struct GenreAltRow
{
    QString grgenreid; // 30
    QString genreid;   // 25
    QString altid;     // 30
};

struct GenreCatalogue
{
    std::vector<GenreGroupRow> Groups;
    std::vector<GenreRow> Genres;
    std::vector<GenreAltRow> Alternates;
};
