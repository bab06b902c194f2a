// The main window on a library shared through a Firebird server that is restarted under it.
#include "BookWindowFixture.h"

#include "../database/LibraryContent.h"
#include "core/UErrLog.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "support/FirebirdServer.h"

#include <QAction>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ServerWindowTest : public BookWindowTest
{
protected:
    FirebirdServer server;
};

TEST_F(ServerWindowTest, AServerRestartedUnderTheWindowGivesOneMessageAndRefreshRecovers)
{
    const QString shared = server.copyNewLibrary(QStringLiteral("shared.fdb"));
    {
        fb::Database writer;
        writer.attach(server.params(QStringLiteral("shared.fdb")));
        addBook(writer, {"Alpha", {{"Adams", "Ann"}}, {}, {}, {"sf_space"}});
        addBook(writer, {"Beta", {{"Brown", "Bob"}}, {}, {}, {"sf_space"}});
        addBook(writer, {"Gamma", {{"Brown", "Bob"}}, {}, {}, {"sf_space"}});
    }
    writeFile("tomestack.ini", "[Common]\nDataBaseFile=" + shared.toUtf8() + "\nDBUser=SYSDBA\nDBPassword="
                                   + QByteArray(FirebirdServer::Password) + "\n");
    start(false);
    settle();
    TDMLibrary &dm = *DMLibrary;
    ASSERT_TRUE(dm.DataBaseMain.isConnected());
    ASSERT_EQ(column(dm.qBooks, "bookname"), QStringList{"Alpha"});

    server.kill();
    server.start();
    // The first click after the restart: the books of the author cannot be read.
    clickRow(window->DBGridEh1, "lastname", "Brown");
    // The book list follows the author as the window's event loop makes it follow.
    EXPECT_TRUE(QTest::qWaitFor([&dm] { return !dm.qBooks.hasPendingDetail(); }, 5000));
    QCoreApplication::processEvents();
    using Kind = testsupport::ScriptedPrompter::Kind;
    const QString lost = "The connection to the library was lost: \"" + shared + "\". Press Refresh to connect again.";
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{lost});
    QFile log(ErrLog->FileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("UnitName: "), 1);

    // A command while the server is down again says why it cannot connect, and the loss stays.
    server.kill();
    window->Command("TeSpeedButton5")->trigger();
    const QString down = "The library could not be opened: \"" + shared
                         + "\" - the database server is not running or cannot be reached";
    EXPECT_EQ(prompter.texts(Kind::Error), (QStringList{lost, down}))
        << prompter.texts(Kind::Error).join('\n').toStdString();
    EXPECT_TRUE(BaseWork->ConnectionLost());

    // The server is back: Refresh connects again and goes back to the author.
    server.start();
    window->Command("TeSpeedButton5")->trigger();
    settle();
    EXPECT_EQ(prompter.texts(Kind::Error), (QStringList{lost, down}));
    EXPECT_TRUE(dm.DataBaseMain.isConnected());
    EXPECT_EQ(dm.qAuthors.field("lastname").toString().trimmed(), "Brown");
    EXPECT_EQ(column(dm.qBooks, "bookname"), (QStringList{"Beta", "Gamma"}));
}

} // namespace
