// The import run into a library on a Firebird server, and a server that goes away during it.
#include "ScannerFixture.h"

#include "database/LibraryLock.h"
#include "database/StorageConversion.h"
#include "database/UDMLibrary.h"
#include "import/ImportRun.h"
#include "support/FirebirdServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <map>

#include <gtest/gtest.h>

namespace {

class ServerImportTest : public ScannerFixture
{
protected:
    ServerImportTest()
    {
        const QString shared = server.copyNewLibrary(QStringLiteral("shared.fdb"));
        writeFile("tomestack.ini", "[Common]\nDataBaseFile=" + shared.toUtf8() + "\nDBUser=SYSDBA\nDBPassword="
                                       + QByteArray(FirebirdServer::Password) + "\n");
        App->DBUser = QStringLiteral("SYSDBA");
        App->DBPassword = QLatin1String(FirebirdServer::Password);
    }

    // Books on the server, read through a connection of their own.
    int serverBooks()
    {
        fb::Database reader;
        reader.attach(server.params(QStringLiteral("shared.fdb")));
        return scalar(reader, "SELECT COUNT(*) FROM BOOK").toInt();
    }

    // A book of the saga by one of twenty authors.
    QString sagaBook(const QString &name, const QString &title, int author)
    {
        const QByteArray sequence =
            QStringLiteral("<sequence name=\"Saga%1\" number=\"1\"/>").arg(author % 7).toUtf8();
        QByteArray bytes = fb2Book(title, QStringLiteral("Author%1").arg(author));
        return writeBytes(name, bytes.replace("<lang>en</lang>", "<lang>en</lang>" + sequence));
    }

    // A second program folder beside the fixture's: the same settings, and a portal of its own
    // holding the fixture's queue as it is now.
    QString copyProgramFolder()
    {
        releaseDatabases();
        const QString folder = books.filePath("second-home");
        QDir().mkpath(folder);
        for (const QFileInfo &file : QDir(home.path()).entryInfoList(QDir::Files))
            EXPECT_TRUE(QFile::copy(file.filePath(), folder + "/" + file.fileName()))
                << file.fileName().toStdString();
        return folder;
    }

    // The import run in a program of its own on the program folder, started.
    std::unique_ptr<QProcess> startImport(const QString &programFolder)
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QStringLiteral(IMPORT_RUN_CHILD), {programFolder, "0", QString()});
        EXPECT_TRUE(child->waitForStarted(30000));
        return child;
    }

    Lines serverLines(const QString &sql)
    {
        fb::Database reader;
        reader.attach(server.params(QStringLiteral("shared.fdb")));
        return lines(reader, sql);
    }

    // A login of the server's own with the rights an administrator grants a reader on the
    // library: to read its tables and run its procedures and functions, and, when `writes`, to
    // change its tables' rows and draw its generators' numbers. Nothing on anything else.
    void addLogin(const QString &user, bool writes)
    {
        fb::Database admin;
        admin.attach(server.params(QStringLiteral("shared.fdb")));
        admin.executeImmediate(QStringLiteral("CREATE USER %1 PASSWORD '%1-pw'").arg(user));
        const QString rights = writes ? QStringLiteral("SELECT, INSERT, UPDATE, DELETE") : QStringLiteral("SELECT");
        const auto grant = [&](const QString &names, const QString &what) {
            for (const std::string &name : lines(admin, names))
                admin.executeImmediate(what.arg(QString::fromStdString(name), user));
        };
        grant("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0",
              "GRANT " + rights + " ON %1 TO USER %2");
        grant("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0",
              "GRANT EXECUTE ON PROCEDURE %1 TO USER %2");
        grant("SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE RDB$SYSTEM_FLAG = 0",
              "GRANT EXECUTE ON FUNCTION %1 TO USER %2");
        if (writes)
            grant("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0",
                  "GRANT USAGE ON GENERATOR %1 TO USER %2");
    }

    // The program's connections go to the library under the login from now on.
    void logInAs(const QString &user)
    {
        releaseDatabases();
        App->DBUser = user;
        App->DBPassword = user + "-pw";
    }

    StorageConversionResult convert(StorageConversionParams::Direction direction, const QString &mount)
    {
        StorageConversionParams params;
        params.direction = direction;
        params.library = TDMLibrary::LibraryParams(server.connectionString(QStringLiteral("shared.fdb")));
        params.MountPoint = mount;
        params.EmptyField = true;
        params.DeleteSources = true;
        return TStorageConversion(params).Run();
    }

    FirebirdServer server;
};

TEST_F(ServerImportTest, TwoProgramsImportingIntoOneLibraryAtOnceAddEveryAuthorSeriesAndBookOnce)
{
    // Both queue the same folder of shared books and books of their own, all by the same authors.
    QStringList shared, first, second;
    for (int i = 0; i < 40; ++i) {
        const QString n = QString::number(i);
        shared << sagaBook("shared" + n + ".fb2", "Shared" + n, i % 20);
        first << sagaBook("first" + n + ".fb2", "First" + n, (i + 5) % 20);
        second << sagaBook("second" + n + ".fb2", "Second" + n, (i + 11) % 20);
    }
    for (const QString &path : shared + second)
        queue(path);
    const QString secondFolder = copyProgramFolder();
    runSql(portal(), "DELETE FROM FOUNDED");
    for (const QString &path : shared + first)
        queue(path);
    releaseDatabases();

    const std::unique_ptr<QProcess> one = startImport(home.path());
    const std::unique_ptr<QProcess> two = startImport(secondFolder);
    for (QProcess *child : {one.get(), two.get()}) {
        ASSERT_TRUE(child->waitForFinished(180000));
        EXPECT_EQ(child->exitCode(), 0);
    }

    EXPECT_EQ(serverLines("SELECT COUNT(*) FROM BOOK"), Lines{"120"});
    EXPECT_EQ(serverLines("SELECT COUNT(*) FROM AUTOR"), Lines{"20"});
    EXPECT_EQ(serverLines("SELECT COUNT(*) FROM SEQUENCES"), Lines{"7"});
    EXPECT_EQ(serverLines("SELECT MYID FROM BOOK GROUP BY MYID HAVING COUNT(*) > 1"), Lines{});
    // Each shared book is logged as added by one program and as a duplicate by the other.
    std::map<int, int> logged;
    const auto countCodes = [&logged](fb::Database &portal) {
        const Lines rows = lines(portal, "SELECT FB2, COUNT(*) FROM ERRORS GROUP BY FB2");
        for (const std::string &row : rows) {
            const QStringList parts = QString::fromStdString(row).split('|');
            logged[parts[0].toInt()] += parts[1].toInt();
        }
    };
    countCodes(portal());
    fb::ConnectParams secondPortal = TDMLibrary::PortalParams();
    secondPortal.database = secondFolder + "/" + QFileInfo(secondPortal.database).fileName();
    fb::Database other;
    other.attach(secondPortal);
    countCodes(other);
    EXPECT_EQ(logged, (std::map<int, int>{{irAdded, 120}, {irDuplicate, 40}}));
}

// Readers with server logins of their own and the rights an administrator grants them: whoever
// may write the library's tables imports and converts, whoever comes first; a login that may only
// read is told so in the program's words, and nothing changes.
TEST_F(ServerImportTest, LoginsThatMayWriteTheLibraryImportAndConvertAndOneThatMayOnlyReadIsTold)
{
    addLogin("ANNA", true);
    addLogin("BORIS", true);
    addLogin("VERA", false);
    using Direction = StorageConversionParams::Direction;

    logInAs("ANNA");
    const QString one = writeBook("one.fb2", "One", "Adams");
    queue(one);
    TImportRun(data()).Run();
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(founded(), (Lines{row(one, irAdded, 0)}));

    logInAs("BORIS");
    const QString two = writeBook("two.fb2", "Two", "Brown");
    queue(two);
    TImportRun(data()).Run();
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(serverBooks(), 2);
    const QString mount = books.filePath("mount");
    const StorageConversionResult toFiles = convert(Direction::ToFiles, mount);
    EXPECT_TRUE(toFiles.Completed) << toFiles.Error.toStdString();
    const StorageConversionResult back = convert(Direction::ToDatabase, mount);
    EXPECT_TRUE(back.Completed) << back.Error.toStdString();

    logInAs("VERA");
    const QString three = writeBook("three.fb2", "Three", "Clark");
    queue(three);
    // The run's error, which the import window shows.
    const QString told = "Your server login may not change this library; nothing was changed";
    try {
        TImportRun(data()).Run();
        ADD_FAILURE() << "the run went on";
    } catch (const database::LibraryNotWritable &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), told);
    }
    EXPECT_EQ(founded(), (Lines{row(one, irAdded, 0), row(two, irAdded, 0), row(three, irReady, 1)}));
    const StorageConversionResult refused = convert(Direction::ToFiles, mount);
    EXPECT_TRUE(refused.NotWritable);
    EXPECT_FALSE(refused.Completed);
    EXPECT_EQ(refused.Error, told);
    EXPECT_EQ(serverBooks(), 2);
    EXPECT_EQ(serverLines("SELECT MODE, COUNT(*) FROM VERINFO GROUP BY MODE"), Lines{"0|1"});
    EXPECT_EQ(serverLines("SELECT COUNT(*) FROM BOOK WHERE TEXT IS NULL"), Lines{"0"});
}

TEST_F(ServerImportTest, ARunWaitsForTheLibrarysLockSayingSoAndStopEndsTheWait)
{
    const QString book = writeBook("one.fb2", "One");
    queue(book);
    fb::Database other;
    other.attach(server.params(QStringLiteral("shared.fdb")));
    database::LibraryLock converting(other);
    ASSERT_TRUE(converting.TryTake());

    TImportRun run(data());
    int waited = 0;
    run.OnWaiting = [&] {
        ++waited;
        data().Counters.StopRequested = true; // the user clicks Stop
    };
    run.Run();
    EXPECT_EQ(waited, 1);
    EXPECT_EQ(founded(), (Lines{row(book, irReady, 1)}));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(serverBooks(), 0);

    // The other program is done while this run waits: the run goes on.
    run.OnWaiting = [&] { converting.Release(); };
    run.Run();
    EXPECT_EQ(founded(), (Lines{row(book, irAdded, 0)}));
    EXPECT_EQ(serverBooks(), 1);
    // And holds the lock no longer.
    EXPECT_TRUE(converting.TryTake());
}

TEST_F(ServerImportTest, ImportsIntoALibraryOnTheServerWhileAnotherConnectionReadsIt)
{
    const QString one = writeBook("one.fb2", "One", "Adams");
    const QString two = writeBook("two.fb2", "Two", "Brown");
    queue(one);
    queue(two);

    fb::Database reader;
    reader.attach(server.params(QStringLiteral("shared.fdb")));
    TImportRun run(data());
    run.Run();

    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(founded(), (Lines{row(one, irAdded, 0), row(two, irAdded, 0)}));
    EXPECT_EQ(scalar(reader, "SELECT COUNT(*) FROM BOOK").toInt(), 2);
    EXPECT_EQ(scalar(reader, "SELECT LASTNAME FROM AUTOR WHERE LASTNAME = 'Brown'").toString(), "Brown");
}

TEST_F(ServerImportTest, AServerThatGoesAwayStopsTheRunAndLeavesTheRestOfTheQueueWaiting)
{
    QStringList books;
    for (const char *name : {"a", "b", "c", "d"})
        books << writeBook(QString::fromLatin1(name) + ".fb2", QString::fromLatin1(name).toUpper() + "title",
                           QString::fromLatin1(name).toUpper() + "author");
    for (const QString &path : books)
        queue(path);

    TImportRun run(data());
    // Each file is committed on its own, so that the first is in before the server goes; the
    // files of a group not yet committed would wait with the rest.
    run.GroupSize = 1;
    int started = 0;
    run.OnFileStarted = [&](const QString &) {
        if (++started == 2)
            server.kill();
    };
    run.Run();

    using Kind = testsupport::ScriptedPrompter::Kind;
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"Database connection failed"});
    EXPECT_EQ(started, 2);
    EXPECT_EQ(founded(), (Lines{row(books[0], irAdded, 0), row(books[1], irReady, 1), row(books[2], irReady, 1),
                                row(books[3], irReady, 1)}));
    const Lines logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], row(books[0], irAdded, 0) + "|<null>|<null>");
    EXPECT_FALSE(data().DBMain.isConnected());

    // The server is back: the next run connects anew and takes the files that waited.
    server.start();
    run.OnFileStarted = nullptr;
    run.Run();
    EXPECT_EQ(prompter.texts(Kind::Error).size(), 1);
    EXPECT_EQ(founded(), (Lines{row(books[0], irAdded, 0), row(books[1], irAdded, 0), row(books[2], irAdded, 0),
                                row(books[3], irAdded, 0)}));
    EXPECT_EQ(errors().size(), 4u);
    EXPECT_EQ(serverBooks(), 4);
}

TEST_F(ServerImportTest, TheFilesOfAGroupNotYetCommittedWaitWithTheRestAndNothingIsLost)
{
    QStringList books;
    for (const char *name : {"a", "b", "c"})
        books << writeBook(QString::fromLatin1(name) + ".fb2", QString::fromLatin1(name).toUpper() + "title",
                           QString::fromLatin1(name).toUpper() + "author");
    for (const QString &path : books)
        queue(path);

    TImportRun run(data());
    run.GroupMilliseconds = 60000;
    int started = 0;
    run.OnFileStarted = [&](const QString &) {
        if (++started == 3)
            server.kill();
    };
    run.Run();
    EXPECT_EQ(founded(), (Lines{row(books[0], irReady, 1), row(books[1], irReady, 1), row(books[2], irReady, 1)}));
    EXPECT_TRUE(errors().empty());

    server.start();
    run.OnFileStarted = nullptr;
    run.Run();
    EXPECT_EQ(founded(), (Lines{row(books[0], irAdded, 0), row(books[1], irAdded, 0), row(books[2], irAdded, 0)}));
    EXPECT_EQ(serverBooks(), 3);
}

TEST_F(ServerImportTest, AServerThatIsDownWhenTheRunStartsProcessesNothing)
{
    const QString book = writeBook("one.fb2", "One");
    queue(book);
    data().DBMain.detach();
    server.kill();

    TImportRun(data()).Run();

    EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Message), QStringList{"Database connection failed"});
    EXPECT_EQ(founded(), (Lines{row(book, irReady, 1)}));
    EXPECT_TRUE(errors().empty());
}

} // namespace
