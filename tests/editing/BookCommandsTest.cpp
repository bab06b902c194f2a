// "Edit book information..." and "Delete book..." through the main window: the rights gate, the
// missing book file, the selected rows, and the list back on its row.
#include "EditingFixture.h"

#include "mainwindow/UUserInterface.h"
#include "support/FindChild.h"
#include "support/LibraryConnection.h"
#include "support/SqlTestHelpers.h"

#include <QDialog>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using Kind = testsupport::ScriptedPrompter::Kind;

namespace {

// The warning the rights gate shows. EditIsRefusedByTheGate expects it once per refusal, and
// DeleteSkipsTheSelectedBooksTheUserMayNotDelete expects it followed by a newline and the refused
// titles.
const QString NoRights = "You have not access rights to this operation";

// Each book is a separate document by the same author. The list rows come out as Alpha, Beta and
// Gamma at recNo 1, 2 and 3, and the tests below rely on those positions.
QList<QByteArray> threeBooks()
{
    // Numbered in one sequence, so that the list keeps its order.
    return {testFb2({"Alpha", "John", "Smith", "Cycle", 1}), testFb2({"Beta", "John", "Smith", "Cycle", 2}),
            testFb2({"Gamma", "John", "Smith", "Cycle", 3})};
}

} // namespace

class BookCommandsTest : public EditingTest
{
protected:
    // This is the dataset behind the book grid DBGridEh2, so recNo() and field() read the row the
    // list currently stands on.
    data::DataSet &books() { return DMLibrary->qBooks; }
    // Registers a handler that rejects frmBookInfo when it appears, so the edit command returns
    // without saving and the test can check what happens around the dialog.
    void closeDialogWhenShown()
    {
        dialogs.expect("frmBookInfo", [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    }
};

TEST_F(BookCommandsTest, EditIsRefusedByTheGate)
{
    startWithDocuments(threeBooks(), 0);
    QAction *edit = window->Command("MenuItem61");
    // Both the menu item and the toolbar button stay enabled for a guest, so the refusal comes
    // only when the command runs.
    ASSERT_TRUE(edit->isEnabled());
    EXPECT_TRUE(window->Command("TbEditBookInfo")->isEnabled());

    // A guest who does not log in: nothing more is said.
    App->CurrentUserId = 0;
    // With no user and no owner the gate asks whether to log in. Answering no ends the command
    // silently, since the final list holds only two warnings for three refusals.
    App->CurrentUserOwner = 0;
    prompter.answerConfirm(false);
    edit->trigger();
    // A guest whose login is cancelled still hears why.
    prompter.answerConfirm(true);
    dialogs.expect("frmLogin", [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    edit->trigger();
    // A user who may not edit.
    App->CurrentUserId = 2;
    App->CurrentUserCanEdit = 0;
    edit->trigger();
    // The two warnings come from the cancelled login and from user 2 without edit rights. The
    // declined login adds nothing.
    EXPECT_EQ(prompter.texts(Kind::Warning), (QStringList{NoRights, NoRights}));
    // Only the login window has opened so far, so frmBookInfo was never reached by any refused
    // attempt.
    EXPECT_EQ(dialogs.seen(), QStringList{"frmLogin"});

    // CANEDIT is enough, and the double-click action 4 takes the same way.
    App->CurrentUserCanEdit = 1;
    // With UserBookAction at 4, RunBookAction reaches the edit dialog, as frmBookInfo joining the
    // seen list proves.
    App->UserBookAction = 4;
    closeDialogWhenShown();
    window->RunBookAction();
    EXPECT_EQ(dialogs.seen(), (QStringList{"frmLogin", "frmBookInfo"}));
}

TEST_F(BookCommandsTest, EditReportsAMissingBookFileInFileStorage)
{
    startWithDocuments(threeBooks(), 1);
    // Mode 1 keeps each book as a file under mountFolder(). Removing it leaves the row naming a
    // file that is gone.
    const QString stored = mountFolder() + '/' + books().field("filename").toString().trimmed();
    ASSERT_TRUE(QFile::remove(stored));
    window->Command("MenuItem61")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"The file of the book is not found"});
    // The error is raised before the dialog opens, so no window was shown.
    EXPECT_TRUE(dialogs.seen().isEmpty());
}

TEST_F(BookCommandsTest, EditBringsTheListBackOnItsRow)
{
    startWithDocuments(threeBooks(), 0);
    clickRow(window->DBGridEh2, "bookname", "Beta");
    // Beta is the second of threeBooks, so recNo is 2 before the dialog opens.
    ASSERT_EQ(books().recNo(), 2);
    closeDialogWhenShown();
    window->Command("MenuItem61")->trigger();
    EXPECT_EQ(dialogs.seen(), QStringList{"frmBookInfo"});
    // After the dialog closes, both the position and the title still match. The list is on the
    // same book, not just the same row number.
    EXPECT_EQ(books().recNo(), 2);
    EXPECT_EQ(books().field("bookname").toString().trimmed(), "Beta");
}

TEST_F(BookCommandsTest, ASavedNewAuthorAndTheCountsShowAtOnceWithTheListsAtTheirPlace)
{
    startWithDocuments({testFb2({"Alpha", "John", "Smith", "Cycle", 1}), testFb2({"Beta", "John", "Smith", "Cycle", 2}),
                        testFb2({"Gamma", "John", "Smith", "Cycle", 3}), testFb2({"Delta", "Mary", "Adams"})},
                       0);
    // Selecting Smith limits the book grid to his three books. settle() lets the queued list
    // updates run before the next click.
    clickRow(window->DBGridEh1, "lastname", "Smith");
    settle();
    clickRow(window->DBGridEh2, "bookname", "Gamma");
    settle();
    const auto authors = [] { return column(DMLibrary->qAuthors, "lastname"); };
    // Authors are listed by last name, so the new Bright must land between Adams and Smith.
    ASSERT_EQ(authors(), (QStringList{"Adams", "Smith"}));

    // Gamma's author Smith is replaced by a new one made in the picker.
    dialogs.expect("frmBookInfo", [](QWidget *dialog) {
        // Row 0 is Gamma's only author, Smith. The minus button drops him and the plus button
        // opens the author picker.
        child<QTableWidget>(dialog, "grAutors")->setCurrentCell(0, 0);
        child<QToolButton>(dialog, "btnGenreMinus")->click();
        child<QToolButton>(dialog, "btnGenrePlus")->click();
    });
    dialogs.expect("frmAuthorSelect", [](QWidget *picker) {
        child<QPushButton>(picker, "btnNew")->click();
        child<QLineEdit>(picker, "edFirstName")->setText("Anna");
        child<QLineEdit>(picker, "edLastName")->setText("Bright");
        // LMDShapeButton1 is pressed after typing the new names and before btnSelect.
        child<QPushButton>(picker, "LMDShapeButton1")->click();
        child<QPushButton>(picker, "btnSelect")->click();
    });
    // The expectations are registered in the order the windows are met. Once the picker has
    // closed, the next frmBookInfo handler triggers LMDShapeButton9 to save.
    dialogs.expect("frmBookInfo", [](QWidget *dialog) { child<QAction>(dialog, "LMDShapeButton9")->trigger(); });
    window->Command("MenuItem61")->trigger();
    settle();
    ASSERT_TRUE(prompter.texts(Kind::Error).isEmpty()) << prompter.texts(Kind::Error).join('\n').toStdString();

    // No Refresh needed: the new author is listed, Smith counts his two books, and the lists
    // stay on Smith and his books.
    EXPECT_EQ(authors(), (QStringList{"Adams", "Bright", "Smith"}));
    EXPECT_EQ(DMLibrary->qAuthors.field("lastname").toString().trimmed(), "Smith");
    // Gamma now belongs to Bright, so Smith's count drops from 3 to 2.
    EXPECT_EQ(DMLibrary->qAuthors.field("cnt").toInt(), 2);
    EXPECT_EQ(column(books(), "bookname"), (QStringList{"Alpha", "Beta"}));
    // Adams, Bright and Smith sit at rows 0, 1 and 2. The grid moved down one row to stay on Smith
    // after Bright was inserted above him.
    EXPECT_EQ(window->DBGridEh1->currentIndex().row(), 2);
}

TEST_F(BookCommandsTest, DeletedBooksLeaveTheCountsOfTheAuthorAndOfTheSequenceReadBeforeAtOnce)
{
    startWithDocuments(threeBooks(), 0);
    showPage(1);
    // The sequence count is read before the delete, so the later check shows it being refreshed
    // rather than first loaded.
    ASSERT_EQ(DMLibrary->qSeq.field("cnt").toInt(), 3);
    showPage(0);
    clickRow(window->DBGridEh2, "bookname", "Beta");
    prompter.answerConfirm(true);
    // MenuItem9 deletes the current book once the confirmation is answered yes.
    window->Command("MenuItem9")->trigger();
    settle();
    EXPECT_EQ(column(books(), "bookname"), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(DMLibrary->qAuthors.field("cnt").toInt(), 2);
    // The Sequences page shows the change when shown again, without Refresh.
    showPage(1);
    EXPECT_EQ(DMLibrary->qSeq.field("cnt").toInt(), 2);
    EXPECT_EQ(column(DMLibrary->qSeqBook, "bookname"), (QStringList{"Alpha", "Gamma"}));
}

TEST_F(BookCommandsTest, DeleteSkipsTheSelectedBooksTheUserMayNotDelete)
{
    startWithDocuments(threeBooks(), 1);
    // The owner is changed straight in the database. ReopenBookQueries then makes the dataset and
    // grid see the new userid.
    runOnLibrary("update book set userid = 2 where bookname = 'Beta'");
    BaseWork->ReopenBookQueries();
    settle();
    // With CurrentUserOwner at 0, the row whose userid became 2 is refused while the other two are
    // deleted.
    App->CurrentUserOwner = 0;
    ui::DataGrid *grid = window->DBGridEh2;
    QStringList files;
    // Each file path is read while its row is current, because after the delete the rows are gone
    // but the files still have to be checked.
    for (const char *title : {"Alpha", "Beta", "Gamma"}) {
        clickRow(grid, "bookname", title);
        files << mountFolder() + '/' + books().field("filename").toString().trimmed();
    }
    grid->clearSelectedRows();
    for (int row = 0; row < 3; ++row) {
        const QModelIndex cell = grid->model()->index(row, 0);
        // Each ctrl-click adds one row, so all three books end up selected together.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->visualRect(cell).center());
    }
    ASSERT_EQ(grid->selectedBookmarks().size(), 3);
    prompter.answerConfirm(true);
    window->Command("MenuItem9")->trigger();

    // All refused titles go into one warning after the text, each on its own line. Here only Beta
    // is refused.
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{NoRights + "\nBeta"});
    EXPECT_EQ(column(books(), "bookname"), QStringList{"Beta"});
    EXPECT_FALSE(QFile::exists(files[0]));
    EXPECT_TRUE(QFile::exists(files[1]));
    EXPECT_FALSE(QFile::exists(files[2]));
    // A separate connection counts the stored rows. One BOOK row and one DOCINFO row remain, both
    // Beta's.
    LibraryConnection library;
    EXPECT_EQ(rowCount(library, "BOOK"), 1);
    EXPECT_EQ(rowCount(library, "DOCINFO"), 1);
}

TEST_F(BookCommandsTest, DeleteAnsweredNoKeepsEverything)
{
    startWithDocuments(threeBooks(), 0);
    clickRow(window->DBGridEh2, "bookname", "Gamma");
    prompter.answerConfirm(false);
    window->Command("MenuItem9")->trigger();
    EXPECT_EQ(column(books(), "bookname"), (QStringList{"Alpha", "Beta", "Gamma"}));
    // Answering no also leaves the list on Gamma, recNo 3.
    EXPECT_EQ(books().recNo(), 3);
}

TEST_F(BookCommandsTest, DeleteKeepsTheFileWhenTheRowsCannotBeDeleted)
{
    startWithDocuments(threeBooks(), 1);
    runOnLibrary("create exception book_kept 'This book is kept'");
    // The trigger makes every delete from book fail with the exception's text.
    runOnLibrary("create trigger keep_book for book before delete as begin exception book_kept; end");
    clickRow(window->DBGridEh2, "bookname", "Beta");
    const QString stored = mountFolder() + '/' + books().field("filename").toString().trimmed();
    prompter.answerConfirm(true);
    window->Command("MenuItem9")->trigger();

    ASSERT_EQ(prompter.texts(Kind::Error).size(), 1);
    // The database message reaches the user inside the error text.
    EXPECT_TRUE(prompter.texts(Kind::Error).first().contains("This book is kept"));
    // The stored file survives, because it is not removed when its rows could not be deleted.
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_EQ(column(books(), "bookname"), (QStringList{"Alpha", "Beta", "Gamma"}));
    // The list keeps its three books and stays on Beta.
    EXPECT_EQ(books().recNo(), 2);
}
