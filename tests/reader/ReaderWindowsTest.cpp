// The reader's windows: the cover window that opens beside the main window, follows the book of
// the page it was shown from and keeps its bounds between runs, and the history and favourites lists, which
// open their books in the outside reader.
#include "ReaderWindowFixture.h"

#include "database/UDMLibrary.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/ImageView.h"
#include "reader/UFavorits.h"
#include "reader/UFrmImageView.h"
#include "reader/UHistory.h"
#include "support/GridFindSteps.h"
#include "support/ModalScript.h"
#include "support/RunningScripts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>
#include <QTest>
#include <QToolButton>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

class ReaderWindowsTest : public ReaderWindowTest
{
protected:
    void SetUp() override { startWithBooks(Shelf()); }

    void viewCover(int page)
    {
        TBookPanel &panel = *window->BookPanel(page);
        ASSERT_TRUE(panel.BtnViewCover->isEnabled());
        panel.BtnViewCover->click();
        settle();
    }

    // The rows of a list window's grid, and a double click on one of them.
    static QStringList rows(QWidget *dialog)
    {
        auto *grid = dialog->findChild<ui::DataGrid *>("DBGridEh1");
        return column(*grid->dataSet(), "bookname");
    }
    static void doubleClickRow(QWidget *dialog, int row)
    {
        auto *grid = dialog->findChild<ui::DataGrid *>("DBGridEh1");
        const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    testsupport::ModalScript dialogs;
};

TEST_F(ReaderWindowsTest, TheCoverWindowFollowsTheBookOfThePageItWasShownFrom)
{
    ASSERT_TRUE(FrmImageView);
    EXPECT_FALSE(FrmImageView->isVisible());
    choose("Petrov", "Night Train");
    viewCover(0);
    ASSERT_TRUE(FrmImageView->isVisible());
    EXPECT_EQ(FrmImageView->windowTitle(), "Coverpage");
    EXPECT_EQ(FrmImageView->Picture(), window->ImgViewAuth->image());

    // Moving in the list changes the picture at once; a book without a cover shows none.
    clickRow(window->DBGridEh2, "bookname", "Lone Star");
    EXPECT_TRUE(FrmImageView->Picture().isNull());
    clickRow(window->DBGridEh2, "bookname", "Night Train");
    const QImage nightTrain = FrmImageView->Picture();
    EXPECT_FALSE(nightTrain.isNull());

    // Another page leaves the window on the list it was shown from, until view is pressed there.
    showPage(1);
    clickRow(window->DBGridEh4, "sequence", "Seasons");
    settle();
    EXPECT_EQ(FrmImageView->Picture(), nightTrain);
    viewCover(1);
    EXPECT_EQ(FrmImageView->Bound(), &DMLibrary->qSeqBook);
    EXPECT_EQ(FrmImageView->Picture(), window->ImgViewSeq->image());
    EXPECT_NE(FrmImageView->Picture(), nightTrain);

    // Esc hides it; shown again it keeps its bounds.
    const QRect bounds(140, 90, 320, 460);
    FrmImageView->setGeometry(bounds);
    QTest::keyClick(FrmImageView, Qt::Key_Escape);
    EXPECT_FALSE(FrmImageView->isVisible());
    viewCover(1);
    EXPECT_TRUE(FrmImageView->isVisible());
    EXPECT_EQ(FrmImageView->geometry(), bounds);
}

TEST_F(ReaderWindowsTest, TheCoverWindowFirstOpensBesideTheMainWindowWholeOnTheScreen)
{
    const QRect area = window->screen()->availableGeometry();
    window->setGeometry(area.left() + 20, area.top() + 40, 860, 640);
    settle();
    choose("Petrov", "Night Train");
    viewCover(0);
    const QRect cover = FrmImageView->frameGeometry();
    const QRect main = window->frameGeometry();
    EXPECT_TRUE(area.contains(cover));
    EXPECT_EQ(cover.left(), main.right() + 1);
    EXPECT_EQ(cover.top(), main.top());
    // A window of the program over its owner, as any other; not pinned over every other program.
    EXPECT_FALSE(FrmImageView->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(FrmImageView->windowHandle()->transientParent(), window->windowHandle());
}

TEST_F(ReaderWindowsTest, ACoverWindowStoredOffTheScreenOrAtItsCornerOpensWholeOnIt)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect atTheCorner(area.topLeft(), QSize(330, 470));
    const QRect offTheEdge(area.right() - 100, area.bottom() - 50, 330, 470);
    for (const QRect &stored : {atTheCorner, offTheEdge}) {
        FrmImageView->hide();
        FrmImageView->setGeometry(stored);
        viewCover(0);
        EXPECT_TRUE(area.contains(FrmImageView->frameGeometry()));
        EXPECT_EQ(FrmImageView->size(), stored.size());
    }
}

TEST_F(ReaderWindowsTest, TheCoverWindowKeepsItsBoundsFromOneRunToTheNext)
{
    const QRect bounds(210, 130, 330, 470);
    FrmImageView->setGeometry(bounds);
    // Closed as the user closes the program, which writes the layout file.
    App->ConfirmExit = false;
    ASSERT_TRUE(window->close());
    stop();
    start();
    ASSERT_TRUE(FrmImageView);
    EXPECT_EQ(FrmImageView->geometry(), bounds);
}

TEST_F(ReaderWindowsTest, HistoryAndFavouritesListTheUsersBooksAndOpenThemInTheReader)
{
    installReader();
    markRead("Night Train", true);
    markRead("Lone Star");

    dialogs.expect("frmHistory", [this](QWidget *history) {
        EXPECT_EQ(history->windowTitle(), "History");
        QStringList titles = rows(history);
        const int loneStar = int(titles.indexOf("Lone Star"));
        titles.sort();
        EXPECT_EQ(titles, QStringList({"Lone Star", "Night Train"}));
        doubleClickRow(history, loneStar);
        const QStringList calls = readerCalls(1);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls.first().endsWith("Lone Star.fb2.zip")) << calls.first().toStdString();
        QTest::keyClick(history, Qt::Key_Escape);
    });
    run("History1");
    EXPECT_FALSE(DMLibrary->qHistory.isOpen());

    // The toolbar button and the Tools item open the same list of favourites.
    for (const char *command : {"ToolButton15", "Favorits1"}) {
        dialogs.expect("frmFavorits", [this](QWidget *favourites) {
            EXPECT_EQ(rows(favourites), QStringList{"Night Train"});
            EXPECT_TRUE(favourites->windowFlags() & Qt::WindowMaximizeButtonHint);
            QTest::keyClick(favourites, Qt::Key_Escape);
        });
        run(command);
    }

    // Another user's lists are his own: empty here, and a double click on them does nothing.
    App->CurrentUserId = 2;
    dialogs.expect("frmHistory", [](QWidget *history) {
        EXPECT_TRUE(rows(history).isEmpty());
        doubleClickRow(history, 0);
        QTest::keyClick(history, Qt::Key_Escape);
    });
    run("TbHistory");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testsupport::ScriptRunning(App->Reader); }, 5000));
    EXPECT_EQ(readerCalls(1).size(), 1);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ReaderWindowsTest, CtrlFFindsABookInTheListWhoseDoubleClickOpensItInTheReader)
{
    installReader();
    for (const char *title : {"Night Train", "Day Train", "Winter Tale"})
        markRead(title, true);

    dialogs.expect("frmFavorits", [this](QWidget *favourites) {
        auto *grid = favourites->findChild<ui::DataGrid *>("DBGridEh1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        auto *find = favourites->findChild<ui::GridFindDialog *>();
        ASSERT_TRUE(find);
        ASSERT_TRUE(find->isVisible());
        const auto found = [&](const QString &text) {
            findNext(find, text);
            return current(*grid->dataSet());
        };
        // Both trains in turn, in any case, from any part of the title; then the author's column.
        const QString first = found("TRAIN");
        const QString second = found("TRAIN");
        EXPECT_TRUE(first.endsWith("Train") && second.endsWith("Train") && first != second)
            << first.toStdString() << " / " << second.toStdString();
        find->findChild<QComboBox *>("cbFindIn")->setCurrentIndex(2); // "Author(s)"
        EXPECT_EQ(found("sidorova"), "Winter Tale");
        EXPECT_FALSE(find->findChild<QLabel *>("lblNotFound")->isVisible());

        doubleClickRow(favourites, grid->currentIndex().row());
        const QStringList calls = readerCalls(1);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls.first().endsWith("Winter Tale.fb2.zip")) << calls.first().toStdString();
        QTest::keyClick(favourites, Qt::Key_Escape);
    });
    run("Favorits1");
    // The find dialog went with its list.
    EXPECT_FALSE(frmFavorits->findChild<ui::GridFindDialog *>()->isVisible());
}

} // namespace
