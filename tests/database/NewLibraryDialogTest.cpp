// The server-and-path dialog: the connection string is always made of server and path, and only
// Ok gives results.
#include "support/ModalScript.h"
#include "support/ScriptedPrompter.h"

#include "database/Unewlibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The key event goes straight to the dialog window, the way a key press would reach it.
void pressEscape(QWidget &window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

// Members are built in order: the prompter first, then the guard that refers to it, then the
// dialog. They are destroyed in reverse order, so the guard is still in place while the dialog is
// torn down.
class NewLibraryDialogTest : public testing::Test
{
protected:
    testsupport::ScriptedPrompter prompter;
    testsupport::PrompterGuard guard{prompter};
    TfrmNewLibrary dialog;
    testsupport::ModalScript script;
};

TEST_F(NewLibraryDialogTest, TheConnectionStringFollowsServerAndPath)
{
    // A new dialog starts with the local address and a connection string that ends with the colon.
    EXPECT_EQ(dialog.edtServer->text(), "127.0.0.1");
    EXPECT_EQ(dialog.edtConnectionString->text(), "127.0.0.1:");
    struct Case
    {
        QString server;
        QString path;
        QString connection;
    };
    // Spaces around the server and path are trimmed. An empty or blank server drops the colon. An
    // empty path keeps "srv:".
    const Case cases[] = {
        {"127.0.0.1", "/lib/my.fdb", "127.0.0.1:/lib/my.fdb"},
        {"", "/lib/my.fdb", "/lib/my.fdb"},
        {"   ", " /lib/my.fdb ", "/lib/my.fdb"},
        {" srv/3050 ", "/data/книги.fdb", "srv/3050:/data/книги.fdb"},
        {"srv", "", "srv:"},
    };
    for (const Case &c : cases) {
        dialog.edtServer->setText(c.server);
        dialog.edtPath->setText(c.path);
        EXPECT_EQ(dialog.edtConnectionString->text(), c.connection);
        // Typing into the connection string is overruled at once.
        dialog.edtConnectionString->setText("typed:/elsewhere.fdb");
        EXPECT_EQ(dialog.edtConnectionString->text(), c.connection);
    }
}

TEST_F(NewLibraryDialogTest, OkGivesTheResultsAndCancelOrTheCloseBoxGive99)
{
    // The step runs once the dialog shows modally inside exec(). Clicking Ok ends exec() with
    // Accepted.
    script.expect("frmNewLibrary", [this](QWidget *) {
        dialog.edtServer->setText(" srv ");
        dialog.edtPath->setText(" /lib/my.fdb ");
        dialog.btnOk->click();
    });
    EXPECT_EQ(dialog.exec(), TfrmNewLibrary::Accepted);
    EXPECT_EQ(dialog.Server, "srv");
    EXPECT_EQ(dialog.Path, "/lib/my.fdb");
    EXPECT_EQ(dialog.ConnectionString, "srv:/lib/my.fdb");

    struct Case
    {
        const char *how;
        std::function<void()> close;
    };
    // Cancel, the close box and Esc must all end exec() the same way.
    const Case cases[] = {
        {"Cancel", [this] { dialog.btnCancel->click(); }},
        {"close box", [this] { dialog.close(); }},
        {"Esc", [this] { pressEscape(dialog); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        script.expect("frmNewLibrary", [&](QWidget *) {
            // The path is changed before closing, so the later check shows that a closed dialog
            // does not take it over.
            dialog.edtPath->setText("/other.fdb");
            c.close();
        });
        EXPECT_EQ(dialog.exec(), TfrmNewLibrary::Cancelled);
        // The results of the last Ok stay as they were.
        EXPECT_EQ(dialog.ConnectionString, "srv:/lib/my.fdb");
    }
}

TEST_F(NewLibraryDialogTest, BrowsePutsTheChosenFileIntoThePath)
{
    dialog.edtPath->setText("/lib/my.fdb");
    // An empty answer stands for a file chooser that was cancelled, and the path stays as it was.
    prompter.answerOpenFileName("");
    dialog.btnBrowse->click();
    EXPECT_EQ(dialog.edtPath->text(), "/lib/my.fdb");
    prompter.answerOpenFileName("/home/reader/books.gdb");
    dialog.btnBrowse->click();
    EXPECT_EQ(dialog.edtPath->text(), "/home/reader/books.gdb");
    // A chosen file goes through the same rule as typing, so the connection string follows it.
    EXPECT_EQ(dialog.edtConnectionString->text(), "127.0.0.1:/home/reader/books.gdb");
}

} // namespace
