#pragma once
// The data module: the library and portal connections, their transactions, and every dataset,
// query and procedure call of the program with its statement.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/fb/Database.h"
#include "platform/fb/Transaction.h"

#include <QObject>

#include <vector>

class TDMLibrary : public QObject
{
    Q_OBJECT
public:
    TDMLibrary();
    ~TDMLibrary() override;

    // Connects the library connection to a database file or "server:path", with the account of
    // the settings. Disconnects first when connected.
    void ConnectLibrary(const QString &databaseName);
    // Connects the portal connection to TOMESTACK.FDB beside the settings file unless connected.
    void ConnectPortal();
    // Close the datasets of a connection first, so that none is left reading a closed one.
    void DisconnectLibrary();
    // True when the library connection was made and no longer works (the server stopped or
    // restarted, the network failed); asks the server.
    bool LibraryConnectionLost();
    // Closes the library's datasets and lets go of a lost library connection without asking the
    // server.
    void AbandonLibrary();
    void DisconnectPortal();
    // Commits every transaction of both connections that is still active, as the program does
    // before it ends. The first failure goes on to the caller once all have been tried.
    void CommitPending();
    static QString PortalPath();
    // How this program speaks to a library (dialect 3, code page 1251 bytes) and to the portal
    // (dialect 1, UTF-8 paths): with the server account of the settings on a server, as SYSDBA,
    // the maker of the program's files, to a file of this computer.
    static fb::ConnectParams LibraryParams(const QString &databaseName);
    static fb::ConnectParams PortalParams();
    // The statement of the author list, with the lines of a condition ("where ...") or none.
    static QStringList AuthorsSql(const QStringList &condition);
    // How the Genres page gets each group's number of books: from the counts the library keeps,
    // or by counting the genre links (a library whose counts could not be made).
    enum class GenreGroupCount { Kept, FromLinks };
    void CountGenreGroupsBy(GenreGroupCount source);
    // Writes an empty portal database, listing the default library, when the file is missing. One
    // that another start of the program makes at the same time is waited for and kept.
    static void WritePortalIfMissing();

    fb::Database DataBaseMain;
    fb::Database DatabasePortal;

    fb::Transaction TransactionMain{DataBaseMain};
    fb::Transaction trBooks{DataBaseMain};
    fb::Transaction trSeqBook{DataBaseMain};
    fb::Transaction trGenreBook{DataBaseMain};
    fb::Transaction trSearch{DataBaseMain};
    fb::Transaction trNews{DataBaseMain};
    fb::Transaction trBookUpdate{DataBaseMain};
    fb::Transaction trDelBook{DataBaseMain};
    fb::Transaction trNotes{DataBaseMain};
    fb::Transaction trDelGenres{DataBaseMain};
    fb::Transaction trGenreUpd{DataBaseMain};
    fb::Transaction TransactionPortal{DatabasePortal};

    // Browse datasets of the main window's pages.
    data::DataSet qAuthors{DataBaseMain, TransactionMain};
    data::DataSet qBooks{DataBaseMain, trBooks};
    data::DataSet qSeq{DataBaseMain, TransactionMain};
    data::DataSet qSeqBook{DataBaseMain, trSeqBook};
    data::DataSet qGrGenre{DataBaseMain, TransactionMain};
    data::DataSet qGenre{DataBaseMain, TransactionMain};
    data::DataSet qGenreBook{DataBaseMain, trGenreBook};
    data::DataSet qSearch{DataBaseMain, trSearch};
    data::DataSet qNews{DataBaseMain, trNews};

    // Book changes.
    data::Query qBookUpdate{DataBaseMain, trBookUpdate};
    data::Query spDelBook{DataBaseMain, trDelBook};
    data::DataSet qTemp{DataBaseMain, TransactionMain};

    // Users.
    data::DataSet qUsers{DataBaseMain, trGenreBook};
    data::DataSet qLogin{DataBaseMain, trGenreBook};
    data::Query qNewUser{DataBaseMain, trNotes};
    // Stores the hash of a user's "remember me" token.
    data::Query qSetToken{DataBaseMain, trNotes};

    // Notes and citations.
    data::DataSet qNotes{DataBaseMain, trNotes};
    data::DataSet qCitate{DataBaseMain, trNotes};
    data::Query qNewNote{DataBaseMain, trNotes};
    data::Query qNewCitate{DataBaseMain, trNotes};
    data::DataSet qOwnNotes{DataBaseMain, trNotes};
    data::DataSet qOwnCitate{DataBaseMain, trNotes};

    // History, favourites, marks and votes.
    data::DataSet qHistory{DataBaseMain, trNotes};
    data::DataSet qFavorits{DataBaseMain, trNotes};
    data::Query qAddFavorits{DataBaseMain, trBookUpdate};
    data::Query qRemFavorits{DataBaseMain, trBookUpdate};
    data::Query qMarkAsRead{DataBaseMain, trBookUpdate};
    data::Query qMarkToRead{DataBaseMain, trBookUpdate};
    data::Query qUnmarkToRead{DataBaseMain, trBookUpdate};
    data::Query qVote{DataBaseMain, trBookUpdate};

    // The library record.
    data::DataSet qGetVersion{DataBaseMain, trNotes};

    // The library list.
    data::DataSet UpdPortal{DatabasePortal, TransactionPortal};

private:
    std::vector<data::DataSet *> LibraryDataSets();
    void PrepareBrowseDatasets();
    void PrepareChangeStatements();
    void PrepareUserStatements();
    void PrepareNoteStatements();
    void PrepareMarkStatements();
    void PreparePortal();
};

extern TDMLibrary *DMLibrary;
