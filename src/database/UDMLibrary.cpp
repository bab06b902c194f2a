/*
 * Sets up the data module: its statements, its two connections and its transactions. The
 * constructor gives each dataset and query its statement, grouped by use. The library connection
 * closes every library dataset before it detaches or is abandoned. The portal connection makes the
 * portal file when it is missing and then attaches. LibraryParams and PortalParams share logIn for
 * the account, and CommitPending tries every active transaction before it reports a failure.
 */
#include "database/UDMLibrary.h"

#include "platform/fb/Error.h"

#include "core/UApp.h"
#include "database/NewDatabaseFile.h"
#include "database/PortalTemplate.h"

#include <QFileInfo>

#include <exception>

// The global module stays null until it is set elsewhere, so the portal window checks it before
// use.
TDMLibrary *DMLibrary = nullptr;

TDMLibrary::TDMLibrary()
{
    PrepareBrowseDatasets();
    PrepareChangeStatements();
    PrepareUserStatements();
    PrepareNoteStatements();
    PrepareMarkStatements();
    PreparePortal();
}

TDMLibrary::~TDMLibrary() = default;

// Lists every DataSet on the library connection (19 of them); a DataSet added on DataBaseMain must
// be added here too, or disconnecting would leave it open. Queries and the portal's UpdPortal are
// not in the list.
std::vector<data::DataSet *> TDMLibrary::LibraryDataSets()
{
    return {&qAuthors, &qBooks,    &qSeq,       &qSeqBook, &qGrGenre,   &qGenre,    &qGenreBook,
            &qSearch,  &qNews,     &qTemp,      &qUsers,   &qLogin,     &qNotes,    &qCitate,
            &qOwnNotes, &qOwnCitate, &qHistory, &qFavorits, &qGetVersion};
}

void TDMLibrary::DisconnectLibrary()
{
    for (data::DataSet *dataSet : LibraryDataSets())
        dataSet->close();
    // Detaching happens only when connected, so disconnecting twice just closes the datasets
    // again.
    if (DataBaseMain.isConnected())
        DataBaseMain.detach();
}

// Gives false when never connected and when the ping succeeds. Only an fb::Error is classified as
// a lost connection; any other exception reaches the caller.
bool TDMLibrary::LibraryConnectionLost()
{
    if (!DataBaseMain.isConnected())
        return false;
    try {
        DataBaseMain.ping();
        return false;
    } catch (const fb::Error &e) {
        return fb::isConnectionLost(e);
    }
}

void TDMLibrary::AbandonLibrary()
{
    for (data::DataSet *dataSet : LibraryDataSets())
        dataSet->close();
    DataBaseMain.abandon();
}

void TDMLibrary::DisconnectPortal()
{
    UpdPortal.close();
    if (DatabasePortal.isConnected())
        DatabasePortal.detach();
}

void TDMLibrary::CommitPending()
{
    // The transactions of both connections. A transaction member added to the class must also be
    // added here to be committed at the end.
    fb::Transaction *const all[] = {&TransactionMain, &trBooks,    &trSeqBook,    &trGenreBook,
                                    &trSearch,        &trNews,     &trBookUpdate, &trDelBook,
                                    &trNotes,         &trDelGenres, &trGenreUpd,  &TransactionPortal};
    // Only the first exception is kept, so that one failing commit does not stop the remaining
    // transactions from being tried. Later failures are dropped.
    std::exception_ptr failure;
    for (fb::Transaction *transaction : all) {
        try {
            if (transaction->isActive())
                transaction->commit();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TDMLibrary::ConnectLibrary(const QString &databaseName)
{
    // Closes the datasets and the earlier connection before attaching the new database.
    DisconnectLibrary();
    DataBaseMain.attach(LibraryParams(databaseName));
}

namespace {

// The server user logs in to a server. A file of this computer is opened by the embedded engine,
// which asks no password, as the user who made it: the program makes its files as SYSDBA, and a
// reader's own server login has no rights on them.
void logIn(fb::ConnectParams &params)
{
    // A server connection uses the account from the settings; a local file uses the embedded login
    // with no password.
    if (params.isServer()) {
        params.user = App->DBUser;
        params.password = App->DBPassword;
    } else {
        params.user = QStringLiteral("SYSDBA");
    }
}

} // namespace

fb::ConnectParams TDMLibrary::LibraryParams(const QString &databaseName)
{
    fb::ConnectParams params;
    params.database = databaseName;
    logIn(params);
    params.dialect = 3;
    params.charset = fb::Charset::None1251;
    return params;
}

fb::ConnectParams TDMLibrary::PortalParams()
{
    fb::ConnectParams params;
    params.database = PortalPath();
    logIn(params);
    params.dialect = 1;
    params.charset = fb::Charset::Utf8;
    return params;
}

QString TDMLibrary::PortalPath()
{
    // The portal file sits in the folder of the settings file, with a separator added after the
    // folder path.
    return TApp::AddTrailingBackslash(QFileInfo(App->IniFileName).absolutePath()) + QStringLiteral("TOMESTACK.FDB");
}

void TDMLibrary::WritePortalIfMissing()
{
    // The check and the creation are not atomic; a concurrent start that makes the file first is
    // handled by the catch below.
    if (QFileInfo::exists(PortalPath()))
        return;
    try {
        // A new portal lists library.fdb under the library root as its default library.
        database::createPortal(PortalPath(), App->LibraryRoot + QStringLiteral("library.fdb"),
                               PortalParams());
    } catch (const std::exception &) {
        // Another start on the same folder made it meanwhile: that one is used.
        if (!database::awaitOtherCreation(PortalPath()))
            throw;
    }
}

void TDMLibrary::ConnectPortal()
{
    // A second call does nothing while the portal is attached, so callers may call it freely.
    if (DatabasePortal.isConnected())
        return;
    WritePortalIfMissing();
    DatabasePortal.attach(PortalParams());
}

// The condition lines go between "from autor" and "order by", so they must form a where clause,
// for example {"where lastname like :mask"}, or be empty.
QStringList TDMLibrary::AuthorsSql(const QStringList &condition)
{
    // One row per author: the key makes a grouping needless, so the list is sorted once.
    return QStringList{"select autorid,lastname,firstname,",
                       "midname,(select count(*) from book_autor a where a.autorid=autor.autorid)  as cnt",
                       " from autor"}
           + condition + QStringList{"order by lastname"};
}

void TDMLibrary::PrepareBrowseDatasets()
{
    // An empty condition lists all authors.
    qAuthors.setSql(AuthorsSql({}));
    qAuthors.setKeyFields({"AUTORID"});
    qBooks.setKeyFields({"BOOKID"});
    // qBooks takes its :autorid from the AUTORID field of qAuthors; the book statements of
    // WriteBookQueries use that name.
    qBooks.setMaster(&qAuthors, {{"AUTORID", "autorid"}});

    // The series that hold books, in the order of their names' index: the first rows come
    // without the whole list being sorted, and only the rows fetched count their books.
    qSeq.setSql({"select a.sequenceid,a.sequence,",
                 "(select count(*) from book_sequence b where b.sequenceid=a.sequenceid) as cnt",
                 "from sequences a",
                 "where exists (select * from book_sequence b where b.sequenceid=a.sequenceid)",
                 "order by a.sequence"});
    qSeq.setKeyFields({"SEQUENCEID"});
    qSeqBook.setKeyFields({"BOOKID"});
    qSeqBook.setMaster(&qSeq, {{"SEQUENCEID", "sequenceid"}});

    // The list starts with the kept counts; a library without them must call
    // CountGenreGroupsBy(FromLinks).
    CountGenreGroupsBy(GenreGroupCount::Kept);
    qGrGenre.setKeyFields({"GRGENREID"});
    qGenre.setSql({"select rusname,engname,genreid,",
                   "(",
                   "select count(*) from book_genre a",
                   "where a.genreid=genre.genreid",
                   ") as cnt",
                   "from genre",
                   "where genre.grgenreid=:grgenreid"});
    qGenre.setKeyFields({"GENREID"});
    qGenre.setMaster(&qGrGenre, {{"GRGENREID", "grgenreid"}});
    qGenreBook.setKeyFields({"BOOKID"});
    qGenreBook.setMaster(&qGenre, {{"GENREID", "genreid"}});

    // Search results are counted and walked as a whole.
    qSearch.setFetchAllOnOpen(true);
    qSearch.setKeyFields({"BOOKID"});
    qNews.setKeyFields({"BOOKID"});
}

void TDMLibrary::CountGenreGroupsBy(GenreGroupCount source)
{
    // A group counts each of its books once, however many of the group's genres the book has.
    if (source == GenreGroupCount::Kept)
        qGrGenre.setSql({"select distinct grgenreid,name,engname,cnt from genre_group_books", "order by name"});
    else
        qGrGenre.setSql({"select distinct grgenre.grgenreid,grgenre.name,grgenre.engname,counted.cnt",
                         "from grgenre join",
                         "(select c.grgenreid,count(distinct a.bookid) as cnt",
                         " from genre c join book_genre a on a.genreid=c.genreid",
                         " group by c.grgenreid) counted",
                         "on counted.grgenreid=grgenre.grgenreid",
                         "order by grgenre.name"});
}

void TDMLibrary::PrepareChangeStatements()
{
    qBookUpdate.setSql({"update book set ", "filename=:filename,", "text=:text ", "where ", "bookid=:id"});
    spDelBook.setSql({"EXECUTE PROCEDURE DELBOOK (?BOOKID)"});
    qGetVersion.setSql({"select * from verinfo"});
}

void TDMLibrary::PrepareUserStatements()
{
    qUsers.setSql({"SELECT", " USERNAME,", " OWNER,", " USERID,", " PASS,", " CANEDIT", "FROM", " USERS "});
    qUsers.setKeyFields({"USERID"});
    // Update and delete find the row by OLD_USERID, its key before the edit, so a changed USERID
    // still updates the right row.
    qUsers.setUpdateSql({
        .insert = "INSERT INTO USERS(\n USERNAME,\n OWNER,\n USERID,\n PASS,\n CANEDIT\n)\n"
                  "VALUES(\n :USERNAME,\n :OWNER,\n :USERID,\n :PASS,\n :CANEDIT\n)",
        .update = "UPDATE USERS\nSET \n USERNAME = :USERNAME,\n OWNER = :OWNER,\n PASS = :PASS,\n"
                  " CANEDIT = :CANEDIT\nWHERE\n USERID = :OLD_USERID",
        .remove = "DELETE FROM\n USERS\nWHERE\n  USERID = :OLD_USERID",
        .refresh = "SELECT\n USERNAME,\n OWNER,\n USERID,\n PASS,\n CANEDIT\nFROM\n USERS\n"
                   "WHERE USERS.USERID = :OLD_USERID",
    });
    // An inserted row takes USERID from GEN_USERS_ID.
    qUsers.setGenerator("GEN_USERS_ID", "USERID");
    qUsers.setAutoCommit(true);

    // The password is checked against its stored hash in the program, so the row is found by the
    // user name alone.
    qLogin.setSql({"SELECT", " USERNAME,", " OWNER,", " USERID,", " PASS,", " CANEDIT,", " TOKEN", "FROM",
                   " USERS", "Where  ", "USERNAME=:USERNAME"});
    qSetToken.setSql({"UPDATE USERS", "SET TOKEN=:TOKEN", "WHERE USERID=:USERID"});
    qNewUser.setSql({"  INSERT INTO USERS (", "    USERNAME,", "    OWNER,", "    PASS)", "  VALUES (",
                     "    :USERNAME,", "    :OWNER,", "    :PASS);"});
}

namespace {

// The notes and citations families are twins over NOTES and CITATE.
void prepareOwnTexts(data::DataSet &own, const QString &table, const QString &generator)
{
    // The refresh statement repeats the userid filter, so a row is read back only while it still
    // matches the list's :userid.
    own.setSql({"SELECT", " USERID,", " BOOKID,", " NOTES,", " USERNAME,", " ID,", " DATENOTES", "FROM",
                " " + table + " ", "where userid like :userid "});
    own.setKeyFields({"ID"});
    own.setUpdateSql({
        .update = "UPDATE " + table + "\nSET \n USERID = :USERID,\n BOOKID = :BOOKID,\n NOTES = :NOTES,\n"
                  " USERNAME = :USERNAME,\n DATENOTES = :DATENOTES\nWHERE\n ID = :OLD_ID",
        .remove = "DELETE FROM\n " + table + "\nWHERE\n  ID = :OLD_ID",
        .refresh = "SELECT\n USERID,\n BOOKID,\n NOTES,\n USERNAME,\n ID,\n DATENOTES\nFROM\n " + table +
                   "\nwhere " + table + ".ID = :OLD_ID and userid like :userid",
    });
    // New rows take ID from the table's own generator, passed in as GEN_NOTES_ID or GEN_CITATE_ID.
    own.setGenerator(generator, "ID");
    own.setAutoCommit(true);
}

QStringList newTextStatement(const QString &table)
{
    return {"INSERT INTO " + table + " (", "    USERID,", "    BOOKID,", "    NOTES,", "    USERNAME,",
            "    DATENOTES)", "  VALUES (", "    :USERID,", "    :BOOKID,", "    :NOTES,", "    :USERNAME,",
            "    :DATENOTES)"};
}

} // namespace

void TDMLibrary::PrepareNoteStatements()
{
    qNotes.setSql({"SELECT", " USERID,", " BOOKID,", " NOTES,", " USERNAME,", " ID,", " DATENOTES", "FROM",
                   " NOTES ", "where bookid=:bookid "});
    qCitate.setSql({"SELECT", " USERID,", " BOOKID,", " NOTES,", " USERNAME,", " ID,", " DATENOTES", "FROM",
                    " CITATE ", "where bookid=:bookid "});
    qNewNote.setSql(newTextStatement("NOTES"));
    qNewCitate.setSql(newTextStatement("CITATE"));
    prepareOwnTexts(qOwnNotes, "NOTES", "GEN_NOTES_ID");
    prepareOwnTexts(qOwnCitate, "CITATE", "GEN_CITATE_ID");
}

void TDMLibrary::PrepareMarkStatements()
{
    // The history lists join HISTORY under the alias b and must name it so.
    qHistory.setSql({"select autorlist,a.bookid,a.text,bookname,dateread,filename from", "book a,history b",
                     "where", "b.bookid=a.bookid", "and readed='1'", "and b.userid=:userid"});
    qHistory.setKeyFields({"BOOKID"});
    qFavorits.setSql({"select autorlist,a.bookid,a.text,bookname,dateread,filename from", "book a,history b",
                      "where", "b.bookid=a.bookid", "and favorits='1'", "and b.userid=:userid"});
    qFavorits.setKeyFields({"BOOKID"});
    qAddFavorits.setSql({"  INSERT INTO HISTORY (", "    USERID,", "    BOOKID,", "    FAVORITS)", "  VALUES (",
                         "    :USERID,", "    :BOOKID,", "    '1')"});
    qRemFavorits.setSql({"    UPDATE HISTORY SET FAVORITS=0", "where", "    USERID=:USERID", "and",
                         "    BOOKID=:BOOKID"});
    qMarkAsRead.setSql({"EXECUTE PROCEDURE MARKASREAD (?USERID, ?DATEREAD, ?READED, ?BOOKID)"});
    qMarkToRead.setSql({"EXECUTE PROCEDURE MARKTOREAD (?USERID, ?BOOKID)"});
    qUnmarkToRead.setSql({"  delete from TOREAD ", "    where ", "  USERID=:USERID", "  and", "  BOOKID=:BOOKID"});
    // Each vote adds one grade row with no user, and the book lists show the average of every row
    // of the book.
    qVote.setSql({"insert into grade(bookid,point) values (:bookid,:point)"});
}

void TDMLibrary::PreparePortal()
{
    UpdPortal.setSql({"select * from Tbl_Portal"});
    UpdPortal.setKeyFields({"ID"});
    // Update and delete find the row by OLD_ID; refresh reads it again by the current ID.
    UpdPortal.setUpdateSql({
        .insert = "insert into Tbl_Portal\n  (ID, NOTE, BASE_PATH, DATE_CREATE)\nvalues\n"
                  "  (:ID, :NOTE, :BASE_PATH, :DATE_CREATE)",
        .update = "update Tbl_Portal\nset\n  ID = :ID,\n  NOTE = :NOTE,\n  BASE_PATH = :BASE_PATH,\n"
                  "  DATE_CREATE = :DATE_CREATE\nwhere\n  ID = :OLD_ID",
        .remove = "delete from Tbl_Portal\nwhere\n  ID = :OLD_ID",
        .refresh = "Select \n  ID,\n  NOTE,\n  BASE_PATH,\n  DATE_CREATE\nfrom Tbl_Portal \nwhere\n  ID = :ID",
    });
    UpdPortal.setGenerator("GEN_TBL_PORTAL_ID", "ID");
    UpdPortal.setAutoCommit(true);
}
