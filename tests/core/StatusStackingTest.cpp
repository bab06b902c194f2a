// The status window under a real window manager (openbox on a display of the test's own): it lies
// clear of the dialog it reports for, no window of the program covers it, and no message box shown
// meanwhile is covered by it.
#include "support/AppFixture.h"
#include "support/WindowManagerDisplay.h"

#include "core/UStatus.h"

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>

namespace {

using namespace testsupport;

// Whether a widget got a mouse press.
struct PressWatch : QObject
{
    explicit PressWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen = seen || event->type() == QEvent::MouseButtonPress;
        return false;
    }
    bool seen = false;
};

class StatusStackingTest : public AppFixture
{
protected:
    void SetUp() override
    {
        if (!windowManagerRunning()) {
            ASSERT_FALSE(windowManagerToolsInstalled()) << "Xvfb and openbox are installed but did not come up";
            GTEST_SKIP() << "Xvfb, openbox, xprop or xdotool is not installed";
        }
        makeApp();
        delete FrmLogo;
        FrmLogo = nullptr;
        main.setWindowTitle(QStringLiteral("Shelvista"));
        main.setGeometry(40, 40, 1150, 880);
        main.show();
        dialog.setWindowTitle(QStringLiteral("Storage mode"));
        dialog.resize(600, 400);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_TRUE(waitUntil([this] { return framedAsKnown(&dialog); }));
    }

    static bool stacked(QWidget *window) { return stackedWindows().contains(window); }
    static bool above(QWidget *upper, QWidget *lower)
    {
        const QList<QWidget *> windows = stackedWindows();
        return windows.indexOf(upper) > windows.indexOf(lower);
    }
    // Stacked, and no window of the program that lies above it overlaps it.
    static bool uncovered(QWidget *window)
    {
        const QList<QWidget *> windows = stackedWindows();
        const QRect frame = frameOnScreen(window);
        for (qsizetype upper = windows.indexOf(window) + 1; upper < windows.size(); ++upper) {
            if (frameOnScreen(windows[upper]).intersects(frame))
                return false;
        }
        return windows.contains(window);
    }

    QMainWindow main;
    QDialog dialog{&main};
};

// Whenever openbox raises the modal dialog (its own activation landing after the status window
// came up, or a click into it), it puts the dialog over every other window of its owner, the
// status window too: that one lies clear of the dialog, so no window of the program covers it.
TEST_F(StatusStackingTest, NoWindowOfTheProgramCoversTheStatusWindowNorDoesItCoverItsDialog)
{
    StatusWindowScope status;
    ASSERT_TRUE(waitUntil([] { return stacked(frmStatus); }));
    EXPECT_TRUE(uncovered(frmStatus));
    EXPECT_FALSE(frameOnScreen(frmStatus).intersects(frameOnScreen(&dialog)));

    // openbox raises a window clicked into before it lets the click through to it.
    PressWatch press(&dialog);
    clickAt(&dialog, dialog.rect().center());
    ASSERT_TRUE(waitUntil([&press] { return press.seen; }));
    EXPECT_TRUE(uncovered(frmStatus));
}

TEST_F(StatusStackingTest, NoMessageBoxShownDuringALongOperationIsCoveredByTheStatusWindow)
{
    StatusWindowScope status;
    ASSERT_TRUE(waitUntil([] { return stacked(frmStatus); }));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Shelvista"), QStringLiteral("The library cannot be opened"),
                    QMessageBox::Ok, &dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(waitUntil([&box] { return stacked(&box); }));
    EXPECT_FALSE(stacked(frmStatus) && above(frmStatus, &box)) << "the status window is over the box";
    box.hide();
    ASSERT_TRUE(waitUntil([] { return stacked(frmStatus); })) << "the status window did not come back";
    EXPECT_TRUE(uncovered(frmStatus));
}

} // namespace
