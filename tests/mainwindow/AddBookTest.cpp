// "Add Book..." of the main window: the import tool for a logged-in user, the lists read again.
#include "BookWindowFixture.h"

#include "import/UFrmMainScanner.h"
#include "import/UUfrmScannerFiles.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// The fixture adds a folder for source books beside the library, and a ModalScript that runs a
// given action when a named dialog opens.
class AddBookTest : public BookWindowTest
{
protected:
    void writeSource(const QString &name, const SampleBook &book)
    {
        QFile file(incoming.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sampleFb2(book));
    }

    static QAction *scannerCommand(const char *name)
    {
        // Only direct children of frmMainScanner are searched, so an action with the same name
        // deeper down is not picked.
        return frmMainScanner->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    }

    QTemporaryDir incoming;
    testsupport::ModalScript dialogs;
};

TEST_F(AddBookTest, AGuestIsOfferedTheLoginAndGetsNoTool)
{
    start();
    // A user id of 0 is the guest of this test. The command is still enabled, and the login is
    // offered on use.
    ASSERT_EQ(App->CurrentUserId, 0);
    QAction *addBook = window->Command("Addbook2");
    ASSERT_TRUE(addBook->isEnabled());
    QAction *button = window->findChild<QAction *>("TbAddBook");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    // Declining the login ends the command before the tool opens, which is why no dialog is seen.
    prompter.answerConfirm(false);
    addBook->trigger();
    EXPECT_EQ(prompter.texts(Kind::Confirmation), QStringList{"You are not authorized. Wish you to login?"});
    EXPECT_TRUE(dialogs.seen().isEmpty());
}

TEST_F(AddBookTest, ALoggedInUserImportsAFolderAndTheListsShowTheNewBooks)
{
    startWithBooks({{.title = "Stored", .firstName = "Ann", .lastName = "Old"}});
    writeSource("one.fb2", {.title = "Fresh", .firstName = "Bob", .lastName = "New"});
    writeSource("two.fb2", {.title = "Second", .firstName = "Bob", .lastName = "New"});
    // The action runs while the tool is modal. It points the file list at the incoming folder,
    // triggers the two scanner commands, and closes the tool, which lets trigger() below return.
    dialogs.expect("frmMainScanner", [this](QWidget *tool) {
        frmScannerFiles->findChild<QLineEdit *>("dirFolders")->setText(incoming.path());
        scannerCommand("TeSpeedButton2")->trigger();
        scannerCommand("TeSpeedButton3")->trigger();
        tool->close();
    });
    window->Command("Addbook2")->trigger();

    EXPECT_EQ(dialogs.seen(), QStringList{"frmMainScanner"});
    EXPECT_FALSE(frmMainScanner->isVisible());
    settle();
    EXPECT_TRUE(column(DMLibrary->qAuthors, "LASTNAME").contains("New"));
    // Clicking the new author's row loads that author's books into qBooks, where both imported
    // titles must appear.
    clickRow(window->DBGridEh1, "LASTNAME", "New");
    settle();
    QStringList titles = column(DMLibrary->qBooks, "BOOKNAME");
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Fresh", "Second"}));
}

} // namespace
