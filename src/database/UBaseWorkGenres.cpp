// The genre catalogue of the open library: emptied, and filled from a genre list.
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "platform/data/AutoCommit.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <initializer_list>
#include <utility>

namespace {

using Values = std::initializer_list<std::pair<const char *, QString>>;

// One catalogue table's statements: whether a code is there, its update and its insert.
class CatalogueWriter
{
public:
    CatalogueWriter(fb::Database &db, fb::Transaction &tr, const QString &count,
                    const QString &update, const QString &insert)
        : Count(db, tr, count), Update(db, tr, update), Insert(db, tr, insert)
    {
    }

    // Updates the rows with the key, or adds one when there is none.
    void Write(const QString &key, Values values)
    {
        Count.setString(QStringLiteral("p0"), key);
        Count.open();
        const bool present = Count.fetch() && Count.value(0).toLongLong() != 0;
        Count.close();
        fb::Statement &write = present ? Update : Insert;
        for (const auto &[name, value] : values)
            write.setString(QString::fromLatin1(name), value);
        write.execute();
    }

private:
    fb::Statement Count;
    fb::Statement Update;
    fb::Statement Insert;
};

void deleteCatalogue(fb::Database &db, fb::Transaction &tr)
{
    for (const char *sql : {"DELETE FROM GRGENRE", "delete from genre", "delete from genrealt"})
        fb::Statement(db, tr, QString::fromLatin1(sql)).execute();
}

} // namespace

void TBaseWork::DeleteGenres()
{
    fb::Transaction &tr = DMLibrary->trDelGenres;
    if (!tr.isActive())
        tr.start();
    data::commitAfter(tr, false, [&] { deleteCatalogue(DMLibrary->DataBaseMain, tr); });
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
        CatalogueWriter groups(db, tr, "select count(*) as cnt from grgenre where grgenreid=:p0",
                               "update GRGENRE set NAME=:name, ENGNAME=:engname where GRGENREID=:grgenreid",
                               "INSERT INTO GRGENRE (GRGENREID,NAME,ENGNAME) VALUES (:grgenreid,:name,:engname)");
        for (const GenreGroupRow &row : catalogue.Groups)
            groups.Write(row.grgenreid, {{"grgenreid", row.grgenreid}, {"name", row.name}, {"engname", row.engname}});
        CatalogueWriter genres(db, tr, "select count(*) as cnt from genre where genreid=:p0",
                               "UPDATE GENRE SET GRGENREID=:grgenreid, RUSNAME=:rusname, ENGNAME=:engname "
                               "where GENREID=:genreid",
                               "INSERT INTO GENRE (GRGENREID,GENREID,RUSNAME,ENGNAME) "
                               "VALUES (:grgenreid,:genreid,:rusname,:engname)");
        for (const GenreRow &row : catalogue.Genres)
            genres.Write(row.genreid, {{"grgenreid", row.grgenreid}, {"genreid", row.genreid},
                                       {"rusname", row.rusname}, {"engname", row.engname}});
        CatalogueWriter alternates(db, tr, "select count(*) as cnt from GENREALT where altid=:p0",
                                   "UPDATE GENREALT SET GRGENREID=:grgenreid, GENREID=:genreid WHERE ALTID=:altid",
                                   "INSERT INTO GENREALT (GRGENREID,GENREID,ALTID) VALUES (:grgenreid,:genreid,:altid)");
        for (const GenreAltRow &row : catalogue.Alternates)
            alternates.Write(row.altid, {{"grgenreid", row.grgenreid}, {"genreid", row.genreid}, {"altid", row.altid}});
    });
}
