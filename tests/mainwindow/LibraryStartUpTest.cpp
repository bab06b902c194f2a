// The library at start-up: a first start makes the portal and the default library and opens it, a
// later start keeps both and clears what a killed start left, and a library that cannot be opened
// is reported and the library list offered.
#include "MainWindowFixture.h"

#include "core/UErrLog.h"
#include "database/UBaseWork.h"
#include "support/ModalScript.h"
#include "support/SqlTestHelpers.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class LibraryStartUpTest : public MainWindowTest
{
protected:
    // For the test's own look into the portal that the program made.
    static fb::ConnectParams portalParams(const QString &path)
    {
        fb::ConnectParams params;
        params.database = path;
        params.dialect = 1;
        params.charset = fb::Charset::Utf8;
        return params;
    }

    QString logText() const
    {
        QFile file(homePath("TomestackErrLog.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    testsupport::ModalScript dialogs;
};

TEST_F(LibraryStartUpTest, AFirstStartMakesAndOpensTheDefaultLibraryAndASecondKeepsWhatItFinds)
{
    // What a first start killed while it built the portal and the library left behind.
    writeFile(".TOMESTACK.FDB.building-k1", "half a portal");
    writeFile("Library/.library.fdb.building-k2", "half a library");
    writeFile("Library/.library.fdb.building-k2.owner", {});
    start(false);
    const QString library = homePath("Library/library.fdb");
    ASSERT_TRUE(QFile::exists(homePath("TOMESTACK.FDB")));
    ASSERT_TRUE(QFile::exists(library));
    EXPECT_EQ(QDir(homePath({})).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(homePath("Library")).entryList(QDir::Files | QDir::Hidden), QStringList{"library.fdb"});
    EXPECT_EQ(App->DataBaseFile, library);
    ASSERT_TRUE(DMLibrary->DataBaseMain.isConnected());
    EXPECT_EQ(DMLibrary->qUsers.field("USERNAME").toString(), "owner");
    EXPECT_TRUE(DMLibrary->qAuthors.isOpen());
    EXPECT_TRUE(logText().isEmpty());
    EXPECT_TRUE(prompter.shown().empty());
    {
        fb::Database portal;
        portal.attach(portalParams(homePath("TOMESTACK.FDB")));
        EXPECT_EQ(lines(portal, "SELECT ID, BASE_PATH FROM TBL_PORTAL"),
                  Lines{"1|" + library.toStdString()});
        runSql(portal,
               "INSERT INTO TBL_PORTAL (NOTE, BASE_PATH) VALUES ('mine', '/libraries/mine.fdb')");
    }
    stop();
    {
        fb::ConnectParams params;
        params.database = library;
        fb::Database made;
        made.attach(params);
        runSql(made, "INSERT INTO USERS (USERNAME, OWNER, CANEDIT) VALUES ('reader', 0, 0)");
    }
    // A start killed while it built, as another one that found the files made ran beside it: what
    // it left goes at the next start, though nothing is made then.
    writeFile(".TOMESTACK.FDB.building-k3", "half a portal");
    writeFile("Library/.library.fdb.building-k4", "half a library");
    writeFile("Library/.library.fdb.building-k4.owner", {});

    start(false);
    ASSERT_TRUE(DMLibrary->DataBaseMain.isConnected());
    EXPECT_EQ(QDir(homePath({})).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(homePath("Library")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"library.fdb"});
    EXPECT_EQ(App->DataBaseFile, library);
    fb::Database portal;
    portal.attach(portalParams(homePath("TOMESTACK.FDB")));
    EXPECT_EQ(lines(portal, "SELECT ID, BASE_PATH FROM TBL_PORTAL ORDER BY ID"),
              (Lines{"1|" + library.toStdString(), "2|/libraries/mine.fdb"}));
    EXPECT_TRUE(DMLibrary->qUsers.locate("USERNAME", "reader"));
}

TEST_F(LibraryStartUpTest, ALibraryThatFailsToOpenIsReportedAndTheLibraryListOffered)
{
    const QString missing = homePath("libraries/missing.fdb");
    writeFile("tomestack.ini", ("[Common]\nDataBaseFile=" + missing + "\n").toUtf8());
    NewLibrary chosen;
    dialogs.expect("frmerrmess", [](QWidget *) { frmerrmess->TeButton1->click(); });
    // The user adds a library of his to the list and connects to it.
    dialogs.expect("FrmPortal", [](QWidget *) {
        FrmPortal->btnAdd->click();
        FrmPortal->btnConnect->click();
    });
    dialogs.expect("frmNewLibrary", [&](QWidget *) {
        frmNewLibrary->edtServer->clear();
        frmNewLibrary->edtPath->setText(chosen.path());
        frmNewLibrary->btnOk->click();
    });
    start();

    EXPECT_EQ(dialogs.seen(), QStringList({"frmerrmess", "FrmPortal", "frmNewLibrary"}));
    const QString log = logText();
    EXPECT_EQ(log.count("UnitName: "), 1) << log.toStdString();
    EXPECT_TRUE(log.startsWith("UnitName: UBaseWork\r\nMetodName: TBaseWork.Open\r\n"))
        << log.toStdString();
    // Nothing made up in place of the missing library.
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_TRUE(DMLibrary->DataBaseMain.isConnected());
    EXPECT_EQ(App->DataBaseFile, chosen.path());
    EXPECT_EQ(setting("Common", "DataBaseFile"), chosen.path());
    EXPECT_FALSE(DMLibrary->DatabasePortal.isConnected());
}

TEST_F(LibraryStartUpTest, ClosingTheOfferedListLeavesTheLibraryClosed)
{
    writeFile("tomestack.ini",
              ("[Common]\nDataBaseFile=" + homePath("missing.fdb") + "\n").toUtf8());
    dialogs.expect("frmerrmess", [](QWidget *) { frmerrmess->TeButton1->click(); });
    dialogs.expect("FrmPortal", [](QWidget *) { FrmPortal->btnClose->click(); });
    TFrmMain &main = start();
    EXPECT_EQ(dialogs.seen(), QStringList({"frmerrmess", "FrmPortal"}));
    EXPECT_FALSE(DMLibrary->DataBaseMain.isConnected());
    EXPECT_EQ(logText().count("UnitName: "), 1);
    EXPECT_TRUE(main.isVisible());
}

} // namespace
