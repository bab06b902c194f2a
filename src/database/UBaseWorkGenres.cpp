// The genre catalogue of the open library: emptied, and filled from a genre list.
#include "database/UBaseWork.h"
#include "database/GenreGroupCount.h"
#include "database/UDMLibrary.h"
#include "platform/data/AutoCommit.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <initializer_list>
#include <utility>

namespace {

using Values = std::initializer_list<std::pair<const char *, QString>>;

// Runs a catalogue table's statement with the row's values.
void writeRow(fb::Statement &write, Values values)
{
    for (const auto &[name, value] : values)
        write.setString(QString::fromLatin1(name), value);
    write.execute();
}

void deleteCatalogue(fb::Database &db, fb::Transaction &tr)
{
    for (const char *sql : {"DELETE FROM GRGENRE", "delete from genre", "delete from genrealt"})
        fb::Statement(db, tr, QString::fromLatin1(sql)).execute();
}

// A changed catalogue moves books between groups: the groups' books are counted anew now rather
// than at every showing of the Genres page until the next open.
void countGenreGroupsAnew()
{
    try {
        database::FoldGenreGroupCount(DMLibrary->DataBaseMain);
    } catch (const fb::Error &) {
        // The page counts the links itself until a fold succeeds.
    }
}

} // namespace

void TBaseWork::DeleteGenres()
{
    fb::Transaction &tr = DMLibrary->trDelGenres;
    if (!tr.isActive())
        tr.start();
    data::commitAfter(tr, false, [&] { deleteCatalogue(DMLibrary->DataBaseMain, tr); });
    countGenreGroupsAnew();
}

void TBaseWork::ImportGenres(const GenreCatalogue &catalogue, bool deleteOld)
{
    fb::Database &db = DMLibrary->DataBaseMain;
    fb::Transaction &tr = DMLibrary->trGenreUpd;
    if (!tr.isActive())
        tr.start();
    data::commitAfter(tr, false, [&] {
        if (deleteOld)
            deleteCatalogue(db, tr);
        // The rows with the row's key take its values; a row whose key is not there is added.
        fb::Statement groups(db, tr, "UPDATE OR INSERT INTO GRGENRE (GRGENREID,NAME,ENGNAME) "
                                     "VALUES (:grgenreid,:name,:engname) MATCHING (GRGENREID)");
        for (const GenreGroupRow &row : catalogue.Groups)
            writeRow(groups, {{"grgenreid", row.grgenreid}, {"name", row.name}, {"engname", row.engname}});
        fb::Statement genres(db, tr, "UPDATE OR INSERT INTO GENRE (GRGENREID,GENREID,RUSNAME,ENGNAME) "
                                     "VALUES (:grgenreid,:genreid,:rusname,:engname) MATCHING (GENREID)");
        for (const GenreRow &row : catalogue.Genres)
            writeRow(genres, {{"grgenreid", row.grgenreid}, {"genreid", row.genreid},
                              {"rusname", row.rusname}, {"engname", row.engname}});
        fb::Statement alternates(db, tr, "UPDATE OR INSERT INTO GENREALT (GRGENREID,GENREID,ALTID) "
                                         "VALUES (:grgenreid,:genreid,:altid) MATCHING (ALTID)");
        for (const GenreAltRow &row : catalogue.Alternates)
            writeRow(alternates, {{"grgenreid", row.grgenreid}, {"genreid", row.genreid}, {"altid", row.altid}});
    });
    countGenreGroupsAnew();
}
