// Libraries on a Firebird server: made there all or nothing, opened and browsed like local ones,
// and a connection that cannot be made told in one line that says what to fix.
#include "OpenLibraryFixture.h"
#include "support/FirebirdServer.h"
#include "support/SqlTestHelpers.h"
#include "LibraryContent.h"

#include "database/LibraryTemplate.h"
#include "database/NewBase.h"
#include "database/NewDatabaseFile.h"
#include "platform/fb/Error.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test gets its own server; App's user and password are set to the server's account before
// any library is opened, so the program's own connections log in with it.
class ServerLibraryTest : public OpenLibraryFixture
{
protected:
    ServerLibraryTest()
    {
        App->DBUser = QStringLiteral("SYSDBA");
        App->DBPassword = QLatin1String(FirebirdServer::Password);
    }

    FirebirdServer server;
};

TEST_F(ServerLibraryTest, ALibraryMadeOnTheServerOpensAndItsPagesBrowse)
{
    // The connection string names the file for the server, while filePath gives the same file's
    // local path, so the test can check on disk that it exists.
    const QString shared = server.connectionString(QStringLiteral("made.fdb"));
    database::createLibrary(shared, TDMLibrary::LibraryParams(shared));
    EXPECT_TRUE(QFile::exists(server.filePath(QStringLiteral("made.fdb"))));

    App->DataBaseFile = shared;
    openLibrary();
    ASSERT_TRUE(dm().DataBaseMain.isConnected());
    // Showing pages 1 and 2 opens their lists over the server connection; a list that did not open
    // reports its SQL.
    BaseWork->ShowPage(1);
    BaseWork->ShowPage(2);
    for (data::DataSet *list : {&dm().qAuthors, &dm().qBooks, &dm().qSeq, &dm().qGrGenre, &dm().qGenre})
        EXPECT_TRUE(list->isOpen()) << list->sql().toStdString();
    EXPECT_EQ(dm().qUsers.field("USERNAME").toString(), "owner");
    EXPECT_TRUE(logText().isEmpty());

    // A second program on the same library sees what the first one writes.
    fb::Database other;
    other.attach(server.params(QStringLiteral("made.fdb")));
    runSql(dm().DataBaseMain, "UPDATE USERS SET TOKEN = 'shared' WHERE USERID = 1");
    EXPECT_EQ(scalar(other, "SELECT TOKEN FROM USERS WHERE USERID = 1").toString(), "shared");

    // An existing library on the server is refused and kept.
    EXPECT_THROW(database::createLibrary(shared, TDMLibrary::LibraryParams(shared)), fb::Error);
    EXPECT_EQ(scalar(other, "SELECT TOKEN FROM USERS WHERE USERID = 1").toString(), "shared");
}

TEST_F(ServerLibraryTest, AHalfMadeDatabaseOnTheServerIsDroppedAgain)
{
    const fb::ConnectParams params = server.params(QStringLiteral("half.fdb"));
    try {
        // The script creates table T twice, so it fails after the database file exists; the error
        // must say the file "was removed", and it must be gone from disk.
        database::createDatabaseFile(params, database::kLibraryPageSize, [](fb::Database &db) {
            db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);\nCREATE TABLE T (B INTEGER);"));
        });
        // Reached only when no exception was thrown.
        FAIL() << "the failing script went through";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("was removed"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(server.filePath(QStringLiteral("half.fdb"))));
}

TEST_F(ServerLibraryTest, CreateMakesALibraryOnTheServerWithItsStorageModeOrNothing)
{
    NewBaseParams params;
    // Work mode 1 and mount "/books" are what VERINFO must hold as MODE || MOUNT, "1/books".
    params.WorkMode = 1;
    params.account = server.params(QString());
    struct Case
    {
        const char *name;
        QString mount;
        bool created;
    };
    // A mount point longer than its column fails the last step, after the file was made.
    const Case cases[] = {{"made", "/books", true}, {"too long a mount point", QString(5000, 'x'), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case name with underscores for spaces, e.g. "too_long_a_mount_point.fdb", so each
        // case has its own file.
        const QString file = QString::fromLatin1(c.name).replace(' ', '_') + ".fdb";
        params.Path = server.connectionString(file);
        params.MountPoint = c.mount;
        const NewBaseResult result = CreateNewBase(params);
        EXPECT_EQ(result.Created, c.created) << result.Detail.toStdString();
        EXPECT_EQ(QFile::exists(server.filePath(file)), c.created);
        if (c.created) {
            fb::Database made;
            made.attach(server.params(file));
            EXPECT_EQ(scalar(made, "SELECT MODE || MOUNT FROM VERINFO").toString(), "1/books");
        } else {
            // The failed case leaves no file, shows a generic message, and keeps the engine's
            // truncation text in Detail.
            EXPECT_EQ(result.Message, "Database connection failed");
            EXPECT_TRUE(result.Detail.contains("truncation")) << result.Detail.toStdString();
        }
    }
}

TEST_F(ServerLibraryTest, AConnectionThatCannotBeMadeSaysWhichLibraryAndWhatToFix)
{
    const QString shared = server.copyNewLibrary(QStringLiteral("shared.fdb"));
    const QString wrongPassword = QStringLiteral("not-the-password");
    struct Case
    {
        const char *name;
        QString database;
        QString password;
        bool serverRunning;
        QString reason;
    };
    const Case cases[] = {
        {"wrong password", shared, wrongPassword, true,
         "wrong user name or password for the server: correct Server user and Server password in Settings"},
        {"no such file", server.connectionString(QStringLiteral("missing.fdb")), FirebirdServer::Password, true,
         "the library file was not found on the server"},
        {"server down", shared, FirebirdServer::Password, false,
         "the database server is not running or cannot be reached"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases run in order, and the last one kills the server, so each case starts or kills it
        // for itself.
        if (c.serverRunning)
            server.start();
        else
            server.kill();
        // The log and the captured dialogs are cleared, so each case's checks see only its own
        // failure.
        QFile::remove(ErrLog->FileName);
        shownErrors.clear();
        details.clear();
        App->DataBaseFile = c.database;
        App->DBPassword = c.password;
        expectErrorDialog();
        // The first case opens through the fixture; later ones reopen the same BaseWork.
        if (!BaseWork)
            openLibrary();
        else
            BaseWork->Open();

        EXPECT_FALSE(dm().DataBaseMain.isConnected());
        EXPECT_EQ(shownErrors, QStringList{"The library could not be opened: \"" + c.database + "\" - " + c.reason});
        ASSERT_EQ(details.size(), 1);
        EXPECT_FALSE(details[0].isEmpty()) << "More... holds the engine's text";
        const QString log = logText();
        EXPECT_TRUE(log.contains(c.reason)) << log.toStdString();
        // Both the log and the More... text are checked for the wrong password.
        EXPECT_FALSE(log.contains(wrongPassword)) << "the password is never logged";
        EXPECT_FALSE(details[0].contains(wrongPassword));
    }
}

} // namespace

namespace {

TEST_F(ServerLibraryTest, AServerRestartedUnderAnOpenLibraryIsReportedOnceAndReconnectGoesBackToThePlace)
{
    const QString shared = server.copyNewLibrary(QStringLiteral("shared.fdb"));
    {
        // The writer is detached when the block ends, before the program opens the library.
        fb::Database writer;
        writer.attach(server.params(QStringLiteral("shared.fdb")));
        addBook(writer, {"Alpha", {{"Adams", "Ann"}}, {}, {}, {"sf_space"}});
        addBook(writer, {"Beta", {{"Brown", "Bob"}}, {}, {}, {"sf_space"}});
        addBook(writer, {"Gamma", {{"Brown", "Bob"}}, {}, {}, {"sf_space"}});
    }
    App->DataBaseFile = shared;
    openLibrary();
    settle();
    // Brown has two books, and moving to the second one gives a position that is not the first
    // row, so the reconnect is checked for going back to it.
    ASSERT_TRUE(dm().qAuthors.locate("lastname", "Brown"));
    settle();
    ASSERT_EQ(dm().qBooks.recordCount(), 2);
    dm().qBooks.next();
    const QString book = dm().qBooks.field("bookname").toString();

    // The server comes back, but the program's old attachment is gone, so the refresh must throw.
    server.kill();
    server.start();
    QString failure;
    try {
        BaseWork->RefreshPage(0);
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    ASSERT_FALSE(failure.isEmpty()) << "the old connection went with the server";
    // The first failure is a lost connection; a later error while still lost is StillLost, and the
    // log holds exactly one report carrying only the first line of the failure.
    EXPECT_EQ(BaseWork->NoteFailure(failure), TBaseWork::Failure::ConnectionLost);
    EXPECT_EQ(BaseWork->NoteFailure(QStringLiteral("The dataset is not open")), TBaseWork::Failure::StillLost);
    EXPECT_EQ(BaseWork->LostConnectionMessage(), "The connection to the library was lost: \"" + shared
                                                     + "\". Press Refresh to connect again.");
    EXPECT_FALSE(dm().DataBaseMain.isConnected());
    const QString log = logText();
    EXPECT_EQ(log.count("UnitName: "), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("ErrMess: " + failure.section('\n', 0, 0))) << log.toStdString();

    // Reconnecting restores the selected author and, after settling, the selected book.
    BaseWork->Reconnect();
    EXPECT_FALSE(BaseWork->ConnectionLost());
    ASSERT_TRUE(dm().DataBaseMain.isConnected());
    EXPECT_EQ(dm().qAuthors.field("lastname").toString(), "Brown");
    settle();
    EXPECT_EQ(dm().qBooks.field("bookname").toString(), book);
    EXPECT_TRUE(dm().qUsers.isOpen());
    // A failure on a working connection is the command's own.
    EXPECT_EQ(BaseWork->NoteFailure(QStringLiteral("something else")), TBaseWork::Failure::Ordinary);
}

TEST_F(ServerLibraryTest, AReconnectWhileTheServerIsStillDownKeepsTheLoss)
{
    App->DataBaseFile = server.copyNewLibrary(QStringLiteral("shared.fdb"));
    openLibrary();
    server.kill();
    EXPECT_EQ(BaseWork->NoteFailure(QStringLiteral("Error reading data from the connection.")),
              TBaseWork::Failure::ConnectionLost);
    // While the server is down, Reconnect throws and the loss is kept; once the server runs, it
    // succeeds and the lists open again.
    EXPECT_THROW(BaseWork->Reconnect(), fb::Error);
    EXPECT_TRUE(BaseWork->ConnectionLost());
    server.start();
    BaseWork->Reconnect();
    EXPECT_FALSE(BaseWork->ConnectionLost());
    EXPECT_TRUE(dm().qAuthors.isOpen());
}

} // namespace
