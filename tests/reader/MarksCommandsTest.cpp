// Read marks, the reading plan and favourites from the main window's commands: each through its
// rights gate, each mark the current user's own, the grids drawing it at the same row.
#include "ReaderWindowFixture.h"

#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/RightsGate.h"

#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;
using Rows = std::vector<std::string>;

class MarksCommandsTest : public ReaderWindowTest
{
protected:
    // Every test starts on the shared shelf with the default storage mode.
    void SetUp() override { startWithBooks(Shelf()); }

    static std::string today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

    // In the books grid the read mark shows as bold text in column 2, and the favourite as column
    // 1's icon.
    bool bold(const QString &title) { return look(window->DBGridEh2, title, 2).bold; }
    bool starred(const QString &title)
    {
        // Icons are compared by cache key, so the check is against the very favourite icon of the
        // image list.
        return look(window->DBGridEh2, title, 1).icon.cacheKey()
               == window->ImageList1.icon(images::FavouriteMark).cacheKey();
    }

    void logInAs(int userId)
    {
        App->CurrentUserId = userId;
        // Reopening the book queries makes the grids show the new user's marks.
        BaseWork->ReopenBookQueries();
        settle();
    }
};

TEST_F(MarksCommandsTest, TheContextMenuMarksABookReadAndUnreadAtTheSameRow)
{
    choose("Petrov", "Day Train");
    ASSERT_EQ(DMLibrary->qBooks.recNo(), 2);
    EXPECT_FALSE(bold("Day Train"));

    run("Markasreaded1");
    // history() rows are compared as the helper prints them, with NULL as <null>. The row number
    // and current book stay the same.
    EXPECT_EQ(history(1), (Rows{"Day Train|1|" + today() + "|<null>"}));
    EXPECT_EQ(DMLibrary->qBooks.recNo(), 2);
    EXPECT_EQ(current(DMLibrary->qBooks), "Day Train");
    EXPECT_TRUE(bold("Day Train"));
    EXPECT_EQ(look(window->DBGridEh2, "Day Train", 0).icon.cacheKey(),
              window->ImageList1.icon(images::ReadMark).cacheKey());
    EXPECT_FALSE(bold("Lone Star"));

    // Running the same command again removes the mark and the history row.
    run("Markasreaded1");
    EXPECT_TRUE(history(1).empty());
    EXPECT_EQ(current(DMLibrary->qBooks), "Day Train");
    EXPECT_FALSE(bold("Day Train"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(MarksCommandsTest, ADoubleClickTogglesTheReadMarkWhenThatIsTheChosenAction)
{
    App->UserBookAction = 0;
    choose("Petrov", "Night Train");
    ui::DataGrid *grid = window->DBGridEh2;
    const auto doubleClick = [grid] {
        // A single click first makes row 2 current; the double-click then hits the same cell.
        const QPoint at = grid->visualRect(grid->model()->index(2, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick();
    settle();
    EXPECT_TRUE(bold("Night Train"));
    EXPECT_EQ(history(1).size(), 1u);
    doubleClick();
    settle();
    EXPECT_FALSE(bold("Night Train"));
    EXPECT_TRUE(history(1).empty());
}

TEST_F(MarksCommandsTest, AFavouriteIsReadAndStarredAndKeepsTheFirstReadingDate)
{
    // The procedure marks the book read at a fixed earlier date, which the favourite must keep.
    runOnLibrary("execute procedure markasread(1, '2024-03-05', 1, :id)", {{"id", bookId("Night Train")}});
    BaseWork->ReopenBookQueries();
    choose("Petrov", "Night Train");
    EXPECT_TRUE(bold("Night Train"));
    EXPECT_FALSE(starred("Night Train"));

    run("Addtofavorits1");
    EXPECT_TRUE(starred("Night Train"));
    EXPECT_EQ(current(DMLibrary->qBooks), "Night Train");

    // An unread book becomes read from today as it becomes a favourite.
    clickRow(window->DBGridEh2, "bookname", "Lone Star");
    run("Addtofavorits1");
    EXPECT_TRUE(bold("Lone Star"));
    EXPECT_TRUE(starred("Lone Star"));
    EXPECT_EQ(history(1), (Rows{"Lone Star|1|" + today() + "|1", "Night Train|1|2024-03-05|1"}));

    // Removing the favourite leaves the book read.
    run("Removefromfavorits1");
    EXPECT_TRUE(bold("Lone Star"));
    EXPECT_FALSE(starred("Lone Star"));
    EXPECT_EQ(current(DMLibrary->qBooks), "Lone Star");

    // Marking a favourite unread takes the star with it.
    clickRow(window->DBGridEh2, "bookname", "Night Train");
    // Marking unread removes the favourite's row from history, so the star goes too.
    run("Markasreaded1");
    EXPECT_FALSE(bold("Night Train"));
    EXPECT_FALSE(starred("Night Train"));
    EXPECT_EQ(history(1), (Rows{"Lone Star|1|" + today() + "|0"}));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(MarksCommandsTest, TheReadingPlanTakesBooksFromTheToolbarAndItsChevronAndListsThem)
{
    choose("Petrov", "Day Train");
    run("TeSpeedButton15");
    clickRow(window->DBGridEh2, "bookname", "Lone Star");
    // The toolbar button and the chevron's item both add to the plan. The repeated command still
    // reports, so three reports are shown for two planned books.
    run("TeItem1");
    // Planning a planned book again adds nothing.
    run("miMarkToRead");
    EXPECT_EQ(prompter.texts(Kind::Information), QStringList(3, "The book marked to read"));

    // TeItem2 switches to the Search page and lists the plan, newest first.
    run("TeItem2");
    ASSERT_EQ(window->PageMain->currentWidget(), window->TabSearch);
    QStringList plan = column(DMLibrary->qSearch, "bookname");
    EXPECT_EQ(plan, QStringList({"Lone Star", "Day Train"}));

    // Read on the plan: the plan's own tick follows and the row stays where it was.
    clickRow(window->DBGridEh8, "bookname", "Day Train");
    run("Markasreaded1");
    EXPECT_EQ(current(DMLibrary->qSearch), "Day Train");
    EXPECT_TRUE(look(window->DBGridEh8, "Day Train", 3).bold);
    EXPECT_FALSE(look(window->DBGridEh8, "Lone Star", 3).bold);

    // Removal takes the plan's current row, here Day Train.
    run("miRemoveFromRead");
    EXPECT_EQ(column(DMLibrary->qSearch, "bookname"), QStringList{"Lone Star"});
}

TEST_F(MarksCommandsTest, AGuestIsOfferedTheLoginAndNoAnswerWritesNothing)
{
    choose("Petrov", "Day Train");
    logInAs(0);
    // The login dialog is closed without logging in.
    SetGateLogin([] { return false; });
    const testsupport::ScriptedPrompter::Shown offer{Kind::Confirmation, "You are not authorized. Wish you to login?"};
    // Each command is run twice, once declining and once accepting, and each run shows only the
    // login offer.
    for (const char *command : {"Markasreaded1", "TeSpeedButton15", "Addtofavorits1", "Removefromfavorits1",
                                "TbHistory", "ToolButton15", "Favorits1"}) {
        const size_t before = prompter.shown().size();
        prompter.answerConfirm(false);
        run(command);
        // A cancelled login ends each of them silently too.
        prompter.answerConfirm(true);
        run(command);
        EXPECT_EQ(std::vector(prompter.shown().begin() + before, prompter.shown().end()),
                  (std::vector{offer, offer}))
            << command;
    }
    EXPECT_TRUE(history(0).empty());
    EXPECT_TRUE(history(1).empty());
}

TEST_F(MarksCommandsTest, TheLoginOfferedToAGuestMarksForTheNewUserSeenInHisLists)
{
    // User 2 has read the book already: after his login the list shows it, so the read command
    // leaves it alone and its date stays.
    runOnLibrary("execute procedure markasread(2, '2024-03-05', 1, :id)", {{"id", bookId("Day Train")}});
    logInAs(0);
    choose("Petrov", "Day Train");
    EXPECT_FALSE(bold("Day Train"));
    // The stub plays a successful login by switching the current user to 2.
    SetGateLogin([] {
        App->CurrentUserId = 2;
        return true;
    });
    prompter.answerConfirm(true);
    run("Markasreaded1");
    EXPECT_TRUE(bold("Day Train"));
    EXPECT_EQ(history(2), (Rows{"Day Train|1|2024-03-05|<null>"}));
    EXPECT_TRUE(history(0).empty());
}

TEST_F(MarksCommandsTest, TwoUsersMarksNeverMix)
{
    choose("Petrov", "Day Train");
    // User 1's favourite must not appear for user 2, and user 2's read mark must not appear for
    // user 1.
    run("Addtofavorits1");
    logInAs(2);
    EXPECT_FALSE(bold("Day Train"));
    EXPECT_FALSE(starred("Day Train"));
    clickRow(window->DBGridEh2, "bookname", "Lone Star");
    run("Markasreaded1");
    EXPECT_TRUE(bold("Lone Star"));

    // The search results carry the marks of the user who is logged in now.
    window->Command("MiSearch")->trigger();
    window->EdtSearch->setText("PETROV");
    QTest::keyClick(window->EdtSearch, Qt::Key_Return);
    settle();
    EXPECT_TRUE(look(window->DBGridEh8, "Lone Star", 3).bold);
    EXPECT_FALSE(look(window->DBGridEh8, "Day Train", 3).bold);
    clickRow(window->DBGridEh8, "bookname", "Night Train");
    logInAs(1);
    EXPECT_FALSE(look(window->DBGridEh8, "Lone Star", 3).bold);
    EXPECT_TRUE(look(window->DBGridEh8, "Day Train", 3).bold);
    // Every list read again for the other user stays on its book.
    EXPECT_EQ(current(DMLibrary->qSearch), "Night Train");
    EXPECT_EQ(current(DMLibrary->qBooks), "Lone Star");

    EXPECT_EQ(history(1), (Rows{"Day Train|1|" + today() + "|1"}));
    EXPECT_EQ(history(2), (Rows{"Lone Star|1|" + today() + "|<null>"}));
}

TEST_F(MarksCommandsTest, AMarkTheLibraryRefusesSaysFailedAndChangesNothing)
{
    // The trigger refuses every insert into history with this exception, so both marking commands
    // fail in the library.
    runOnLibrary("create exception no_marks 'marks are closed'");
    runOnLibrary("create trigger history_closed for history before insert as begin exception no_marks; end");
    choose("Petrov", "Day Train");
    run("Markasreaded1");
    run("Addtofavorits1");
    const QStringList said = prompter.texts(Kind::Message);
    ASSERT_EQ(said.size(), 2);
    for (const QString &text : said) {
        // Each failure is reported as "failed" followed by the library's message. Nothing is drawn
        // or stored, and the row stays.
        EXPECT_TRUE(text.startsWith("failed\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("marks are closed")) << text.toStdString();
    }
    EXPECT_TRUE(history(1).empty());
    EXPECT_FALSE(bold("Day Train"));
    EXPECT_EQ(current(DMLibrary->qBooks), "Day Train");
}

} // namespace
