// The library list window over the portal database: adding, editing, removing and choosing
// libraries, and letting go of the portal however the window closes.
#include "support/AppFixture.h"
#include "support/HoldingProcess.h"
#include "support/ModalScript.h"
#include "support/SqlTestHelpers.h"

#include "database/UDMLibrary.h"
#include "database/UFrmPortal.h"
#include "database/Unewlibrary.h"
#include "platform/text/IniFile.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class FrmPortalTest : public AppFixture
{
protected:
    FrmPortalTest()
    {
        makeApp();
        DMLibrary = new TDMLibrary;
        FrmPortal = new TFrmPortal;
        frmNewLibrary = new TfrmNewLibrary;
    }

    // The data module is deleted last, after both windows and after the test's own connection to
    // the portal is detached.
    ~FrmPortalTest() override
    {
        delete FrmPortal;
        FrmPortal = nullptr;
        delete frmNewLibrary;
        frmNewLibrary = nullptr;
        other.detach();
        delete DMLibrary;
        DMLibrary = nullptr;
    }

    // A second connection to the portal, to see what the window committed.
    fb::Database &portal()
    {
        // Attaches on first use and keeps the attachment for the rest of the test;
        // WritePortalIfMissing runs first, so a test can look at the portal before the window has
        // ever opened it.
        if (!other.isConnected()) {
            TDMLibrary::WritePortalIfMissing();
            fb::ConnectParams params;
            params.database = TDMLibrary::PortalPath();
            params.dialect = 1;
            params.charset = fb::Charset::Utf8;
            other.attach(params);
        }
        return other;
    }
    // Each row reads "ID|BASE_PATH" in ID order; ID 1 is the entry pointing to Library/library.fdb
    // in the home folder, which is already there before any test adds rows.
    Lines locations()
    {
        return lines(portal(), "SELECT ID, BASE_PATH FROM TBL_PORTAL ORDER BY ID");
    }
    // Rows added here take the IDs after the entry already present, so the first call gives ID 2,
    // shown in grid row 1: a row's ID is its grid row plus one.
    void addEntry(const QString &location)
    {
        runSql(portal(), "INSERT INTO TBL_PORTAL (NOTE, BASE_PATH) VALUES ('x', :P)",
               {{"P", location}});
    }

    // The next use of the new-library dialog: fills in server and path and presses Ok.
    void answerNewLibrary(const QString &server, const QString &path)
    {
        // The script runs when the dialog is next shown modally, and reaches the dialog through
        // the global rather than through the widget it is handed.
        dialogs.expect("frmNewLibrary", [server, path](QWidget *) {
            frmNewLibrary->edtServer->setText(server);
            frmNewLibrary->edtPath->setText(path);
            frmNewLibrary->btnOk->click();
        });
    }
    void cancelNewLibrary()
    {
        dialogs.expect("frmNewLibrary", [](QWidget *) { frmNewLibrary->btnCancel->click(); });
    }

    // The data set behind the grid; its current record follows the grid's current row, which the
    // tests check by reading field ID.
    data::DataSet &list() { return DMLibrary->UpdPortal; }
    void selectRow(int row)
    {
        // Only the row matters for the current record, so column 0 is used.
        FrmPortal->DBGridEh1->setCurrentIndex(FrmPortal->DBGridEh1->model()->index(row, 0));
    }

    fb::Database other;
    testsupport::ModalScript dialogs;
};

// Four Add clicks: with a server the stored value is server:path, without one only the path,
// spaces around both are dropped, and Cancel stores nothing, so the IDs end at 4.
TEST_F(FrmPortalTest, AddStoresTheConnectionStringMadeOfServerAndPath)
{
    FrmPortal->show();
    ASSERT_TRUE(list().isOpen());
    const std::string shipped = "1|" + homePath("Library/library.fdb").toStdString();
    ASSERT_EQ(locations(), Lines{shipped});

    answerNewLibrary("127.0.0.1", "/lib/my.fdb");
    FrmPortal->btnAdd->click();
    answerNewLibrary("", "/lib/my.fdb");
    FrmPortal->btnAdd->click();
    answerNewLibrary("  srv ", "  /data/библиотека.fdb ");
    FrmPortal->btnAdd->click();
    cancelNewLibrary();
    FrmPortal->btnAdd->click();

    EXPECT_EQ(locations(), (Lines{shipped, "2|127.0.0.1:/lib/my.fdb", "3|/lib/my.fdb",
                                  "4|srv:/data/библиотека.fdb"}));
    // A row made by Add gets the note New Library and today's date at midnight.
    EXPECT_EQ(lines(portal(), "SELECT NOTE, DATE_CREATE FROM TBL_PORTAL WHERE ID = 2"),
              Lines{"New Library|" + QDate::currentDate().toString(Qt::ISODate).toStdString()
                    + "T00:00:00.000"});
    // The new row is the current one, and the dialog is left empty for its next use.
    EXPECT_EQ(list().field("ID").toInt(), 4);
    // The dialog is cleared after Ok, so the next Add or edit does not start from these values.
    EXPECT_TRUE(frmNewLibrary->edtServer->text().isEmpty());
    EXPECT_TRUE(frmNewLibrary->edtPath->text().isEmpty());
}

TEST_F(FrmPortalTest, EditLocationSplitsAServerPathAndLeavesALocalPathWithoutServer)
{
    addEntry("srv:/data/lib.fdb");
    addEntry("/lib/my.fdb");
    addEntry("host/3050:/db/x.fdb");
    FrmPortal->show();
    // row is the grid row, so the stored ID is row + 1; for example, row 2 is the row added
    // second, ID 3.
    struct Case
    {
        int row;
        QString server;
        QString path;
        QString newPath; // Cancel when empty
        std::string stored;
    };
    // The first use of the dialog in the run: its server edit still holds 127.0.0.1, which must
    // not turn the local path into a server path.
    const Case cases[] = {
        {2, "", "/lib/my.fdb", "/lib/moved.fdb", "3|/lib/moved.fdb"},
        {1, "srv", "/data/lib.fdb", "", "2|srv:/data/lib.fdb"},
        {1, "srv", "/data/lib.fdb", "/data/new.fdb", "2|srv:/data/new.fdb"},
        {3, "host/3050", "/db/x.fdb", "/db/y.fdb", "4|host/3050:/db/y.fdb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        selectRow(c.row);
        QStringList shown;
        // The script records what the dialog shows on opening: the stored value split into server
        // and path, and the whole connection string built from both.
        dialogs.expect("frmNewLibrary", [&](QWidget *) {
            shown = QStringList{frmNewLibrary->edtServer->text(), frmNewLibrary->edtPath->text(),
                                frmNewLibrary->edtConnectionString->text()};
            if (c.newPath.isEmpty()) {
                frmNewLibrary->btnCancel->click();
            } else {
                frmNewLibrary->edtPath->setText(c.newPath);
                frmNewLibrary->btnOk->click();
            }
        });
        FrmPortal->EditLocation();
        // Example: server srv and path /data/lib.fdb give srv:/data/lib.fdb; an empty server gives
        // the bare path.
        const QString before = c.server.isEmpty() ? c.path : c.server + ':' + c.path;
        EXPECT_EQ(shown, QStringList({c.server, c.path, before}));
        EXPECT_EQ(lines(portal(), "SELECT ID, BASE_PATH FROM TBL_PORTAL WHERE ID = :ID",
                        {{"ID", c.row + 1}}),
                  Lines{c.stored});
        // Both edits are empty after Ok and after Cancel alike.
        EXPECT_TRUE(frmNewLibrary->edtServer->text().isEmpty());
        EXPECT_TRUE(frmNewLibrary->edtPath->text().isEmpty());
    }
}

TEST_F(FrmPortalTest, TheButtonInTheLocationCellEditsThatRow)
{
    addEntry("/lib/my.fdb");
    FrmPortal->show();
    QTableView *grid = FrmPortal->DBGridEh1;
    // Column 1 is the location; row 1 is the entry added above.
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    ASSERT_FALSE(cell.isEmpty());
    // A point 10 pixels in from the right edge of the cell, halfway down, is where the test clicks
    // the cell's button.
    const QPoint button(cell.right() - 10, cell.center().y());
    answerNewLibrary("", "/lib/other.fdb");
    // A press and then a release sent straight to the viewport make one click; the release carries
    // no held buttons.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, button, grid->viewport()->mapToGlobal(button), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    // Exactly one dialog opened, and it was the new-library dialog.
    EXPECT_EQ(dialogs.seen(), QStringList{"frmNewLibrary"});
    EXPECT_EQ(locations().back(), "2|/lib/other.fdb");
}

// Removing ID 2 leaves IDs 1 and 3; the current record becomes ID 3, which is the last row, row 1.
TEST_F(FrmPortalTest, RemoveDeletesTheCurrentRowAndGoesToTheLast)
{
    addEntry("/a.fdb");
    addEntry("/b.fdb");
    FrmPortal->show();
    selectRow(1);
    FrmPortal->btnRemove->click();
    EXPECT_EQ(locations(),
              (Lines{"1|" + homePath("Library/library.fdb").toStdString(), "3|/b.fdb"}));
    EXPECT_EQ(list().field("ID").toInt(), 3);
    EXPECT_EQ(FrmPortal->DBGridEh1->currentIndex().row(), 1);

    // A cell edited in the grid is saved at once.
    ASSERT_TRUE(FrmPortal->DBGridEh1->model()->setData(FrmPortal->DBGridEh1->model()->index(1, 0),
                                                       "Книги"));
    // The note reached the portal with no Connect or Close in between.
    EXPECT_EQ(lines(portal(), "SELECT NOTE FROM TBL_PORTAL WHERE ID = 3"), Lines{"Книги"});
}

// The window runs modally, so the clicks happen inside the script that exec triggers; Connect sets
// DataBaseFile, writes it to the ini file under Common, posts the pending edit and closes the
// portal.
TEST_F(FrmPortalTest, ConnectChoosesTheCurrentLibraryForNowAndTheNextStart)
{
    addEntry("/libraries/second.fdb");
    addEntry("/libraries/third.fdb");
    dialogs.expect("FrmPortal", [this](QWidget *) {
        selectRow(1);
        // An edit not yet posted is posted first.
        list().edit();
        list().setField("BASE_PATH", "/libraries/edited.fdb");
        FrmPortal->btnConnect->click();
    });
    EXPECT_EQ(FrmPortal->exec(), TFrmPortal::Connected);
    EXPECT_EQ(App->DataBaseFile, "/libraries/edited.fdb");
    EXPECT_EQ(text::IniFile(App->IniFileName).readString("Common", "DataBaseFile", ""),
              "/libraries/edited.fdb");
    EXPECT_EQ(locations()[1], "2|/libraries/edited.fdb");
    EXPECT_FALSE(DMLibrary->DatabasePortal.isConnected());
}

// The text is still only in the cell's line editor when Connect is clicked, yet Connect stores it
// as the note of ID 2.
TEST_F(FrmPortalTest, ADescriptionStillInItsCellEditorIsKeptByConnect)
{
    addEntry("/libraries/second.fdb");
    dialogs.expect("FrmPortal", [this](QWidget *) {
        selectRow(1);
        QTableView *grid = FrmPortal->DBGridEh1;
        grid->edit(grid->model()->index(1, 0));
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(1, 0)));
        ASSERT_NE(editor, nullptr);
        editor->setText("My shelf");
        FrmPortal->btnConnect->click();
    });
    EXPECT_EQ(FrmPortal->exec(), TFrmPortal::Connected);
    EXPECT_EQ(lines(portal(), "SELECT NOTE FROM TBL_PORTAL WHERE ID = 2"), Lines{"My shelf"});
}

TEST_F(FrmPortalTest, TheColumnTitlesAreInTheLanguageOfTheWindows)
{
    // The language file gives the three grid titles under DynamicStrings; it is loaded before the
    // window is shown.
    writeFile("Language/Русский.lng",
              QStringLiteral("[DynamicStrings]\nDescription=Описание\nLocation=Расположение\nDate=Дата\n").toUtf8());
    App->Language = "Русский.lng";
    App->LoadLanguages(nullptr);
    FrmPortal->show();
    QAbstractItemModel *model = FrmPortal->DBGridEh1->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({QStringLiteral("Описание"), QStringLiteral("Расположение"), QStringLiteral("Дата")}));
    // Closing the window here lets the fixture tear down a window that is no longer showing.
    FrmPortal->btnClose->click();
}

// Close returns Closed, while Esc and the close box return Rejected; in each case the portal
// connection and the list are closed afterwards, and DataBaseFile stays as it was.
TEST_F(FrmPortalTest, HoweverTheWindowClosesThePortalIsLetGo)
{
    struct Case
    {
        const char *how;
        std::function<void()> close;
        int result;
    };
    const Case cases[] = {
        {"Close", [] { FrmPortal->btnClose->click(); }, TFrmPortal::Closed},
        // Esc and the close box choose nothing: the main window reopens nothing.
        {"Esc",
         [] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(FrmPortal, &press);
         },
         QDialog::Rejected},
        {"close box", [] { FrmPortal->close(); }, QDialog::Rejected},
    };
    const QString before = App->DataBaseFile;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        dialogs.expect("FrmPortal", [&](QWidget *) {
            // While the window is up, the portal is connected.
            EXPECT_TRUE(DMLibrary->DatabasePortal.isConnected());
            c.close();
        });
        EXPECT_EQ(FrmPortal->exec(), c.result);
        EXPECT_FALSE(DMLibrary->DatabasePortal.isConnected());
        EXPECT_FALSE(list().isOpen());
    }
    EXPECT_EQ(App->DataBaseFile, before);
}

TEST_F(FrmPortalTest, APortalThatCannotBeOpenedAsksForAReinstallAndClosesTheWindow)
{
    // 500 copies of a 15-character text give a 7500-byte file that is not a database.
    const QByteArray garbage = QByteArray("not a database ").repeated(500);
    writeFile("TOMESTACK.FDB", garbage);
    EXPECT_EQ(FrmPortal->exec(), TFrmPortal::Closed);
    EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Message),
              QStringList{"Reinstall programm"});
    EXPECT_FALSE(DMLibrary->DatabasePortal.isConnected());
    QFile file(homePath("TOMESTACK.FDB"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is left byte for byte as written: it is neither rewritten nor replaced.
    EXPECT_TRUE(file.readAll() == garbage);
}

TEST_F(FrmPortalTest, AfterANewLibraryTheListStartsOnItsLastRow)
{
    addEntry("/a.fdb");
    addEntry("/b.fdb");
    // The same window is shown twice. Mode open starts on the first row, ID 1. Mode new starts on
    // the last, ID 3 in row 2.
    for (const QString mode : {"open", "new"}) {
        SCOPED_TRACE(mode.toStdString());
        FrmPortal->Mode = mode;
        FrmPortal->show();
        EXPECT_EQ(list().field("ID").toInt(), mode == "new" ? 3 : 1);
        EXPECT_EQ(FrmPortal->DBGridEh1->currentIndex().row(), mode == "new" ? 2 : 0);
        FrmPortal->btnClose->click();
    }
}

// The open library is not in the list yet. Showing the window adds it as ID 3 with the note The
// open library and makes it current.
TEST_F(FrmPortalTest, TheListShowsTheOpenLibraryAndStartsOnIt)
{
    addEntry("/a.fdb");
    App->DataBaseFile = "srv:/shared/library.fdb";
    FrmPortal->show();
    EXPECT_EQ(list().field("BASE_PATH").toString(), "srv:/shared/library.fdb");
    EXPECT_EQ(list().field("NOTE").toString(), "The open library");
    FrmPortal->btnClose->click();
    const Lines stored = locations();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.back(), "3|srv:/shared/library.fdb");

    // Known now: the next showing finds it and adds nothing.
    FrmPortal->show();
    EXPECT_EQ(list().field("ID").toInt(), 3);
    FrmPortal->btnClose->click();
    EXPECT_EQ(locations().size(), 3u);
}

TEST_F(FrmPortalTest, APortalHeldByAnotherInstanceSaysSoAndIsLeftAlone)
{
    // portal() makes sure the file exists. Detaching right after leaves the file for the other
    // process alone to hold.
    portal();
    other.detach();
    // Another program on the same folder: the embedded engine of another process holds the file.
    const HoldingProcess holder(TDMLibrary::PortalPath());

    // When another process holds the file, the window ends with Closed and shows only the in-use
    // error. There is no reinstall message, and no connection is left open.
    EXPECT_EQ(FrmPortal->exec(), TFrmPortal::Closed);
    EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Error),
              QStringList{"The library list is in use by another Shelvista window started from the same program "
                          "folder; close that window first"});
    EXPECT_TRUE(prompter.texts(testsupport::ScriptedPrompter::Kind::Message).isEmpty());
    EXPECT_FALSE(DMLibrary->DatabasePortal.isConnected());
}

} // namespace
