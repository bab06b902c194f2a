// Windows placed under a real window manager (openbox on a display of the test's own): a dialog
// opened again opens where it was, a window taller than the screen opens whole on it, and a
// window's frame is known however late the window manager made it.
#include "platform/ui/WindowPlacement.h"
#include "support/WindowManagerDisplay.h"

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// Whether the window system told a window that it moved.
struct MoveWatch : QObject
{
    explicit MoveWatch(QWindow *window) { window->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen = seen || (event->type() == QEvent::Move && event->spontaneous());
        return false;
    }
    bool seen = false;
};

class WindowPlacementStackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!windowManagerRunning()) {
            ASSERT_FALSE(windowManagerToolsInstalled()) << "Xvfb and openbox are installed but did not come up";
            GTEST_SKIP() << "Xvfb, openbox, xprop or xdotool is not installed";
        }
        ui::KeepWindowsOnScreen();
        main.setWindowTitle(QStringLiteral("Shelvista"));
        main.setGeometry(40, 40, 1150, 880);
        open(&main);
    }

    // Shows the window and waits until the window manager has framed it.
    static void open(QWidget *window)
    {
        window->show();
        ASSERT_TRUE(waitUntil([window] { return framedAsKnown(window); }))
            << "the window manager did not take " << window->windowTitle().toStdString();
    }

    static void close(QWidget *window)
    {
        window->hide();
        ASSERT_TRUE(waitUntil([window] { return !stackedWindows().contains(window); }));
    }

    // Waits until the window's frame lies where it should; false when it never does.
    static bool framedAt(QWidget *window, const QRect &frame)
    {
        return waitUntil([&] { return frameOnScreen(window) == frame; });
    }

    QMainWindow main;
};

TEST_F(WindowPlacementStackingTest, ADialogOpenedAgainAndAgainOpensWhereItWas)
{
    QDialog dialog(&main);
    dialog.setWindowTitle(QStringLiteral("Settings"));
    dialog.resize(480, 600);
    open(&dialog);
    // The first time it opens centred on its owner.
    const QRect first = frameOnScreen(&dialog);
    const QPoint offCentre = first.center() - frameOnScreen(&main).center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << ", " << offCentre.y();
    for (int opening = 2; opening <= 4; ++opening) {
        close(&dialog);
        open(&dialog);
        EXPECT_TRUE(framedAt(&dialog, first))
            << "opening " << opening << ": the frame's top is at " << frameOnScreen(&dialog).y()
            << ", not " << first.y();
    }
}

TEST_F(WindowPlacementStackingTest, AWindowTallerThanTheScreenOpensWholeOnIt)
{
    QWidget tall(&main, Qt::Dialog);
    tall.setWindowTitle(QStringLiteral("Log"));
    tall.resize(500, 1200);
    open(&tall);
    const QRect area(0, 0, 1280, 1000);
    EXPECT_TRUE(waitUntil([&] { return area.contains(frameOnScreen(&tall)); }))
        << "frame from " << frameOnScreen(&tall).top() << " to " << frameOnScreen(&tall).bottom();
}

// Showing a window, Qt tells the window system where it goes and then maps it: a window manager
// slow to take it lets Qt hear that place back before the window is framed, and framed where it
// was, the window does not move again. The test takes the two steps apart. The window is the
// program's only one, so no other window lends it its frame's margins.
TEST_F(WindowPlacementStackingTest, AWindowFramedWhereItWasPlacedBeforeHasItsFrameKnown)
{
    close(&main);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Storage mode"));
    dialog.setGeometry(300, 200, 500, 300);
    dialog.winId();
    MoveWatch moved(dialog.windowHandle());
    dialog.windowHandle()->setPosition(310, 210);
    ASSERT_TRUE(waitUntil([&moved] { return moved.seen; }));
    dialog.show();
    EXPECT_TRUE(waitUntil([&dialog] { return framedAsKnown(&dialog); }))
        << "the frame is known as " << ui::FrameRect(&dialog).height() << " high, on the screen it is "
        << frameOnScreen(&dialog).height();
}

} // namespace
