// The import tool's windows under a real window manager (openbox on a display of the test's own):
// while the tool is open, its "Source files" and "Log" windows stay above the main window, which
// it is opened from, whatever the user clicks.
#include "ScannerFixture.h"

#include "database/UDMLibrary.h"
#include "import/UFrmMainScanner.h"
#include "import/UScannerDllForm.h"
#include "import/UUfrmScannerFiles.h"
#include "support/WindowManagerDisplay.h"

#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testsupport;

class ScannerStackingTest : public ScannerFixture
{
protected:
    void SetUp() override
    {
        if (!windowManagerRunning()) {
            ASSERT_FALSE(windowManagerToolsInstalled()) << "Xvfb and openbox are installed but did not come up";
            GTEST_SKIP() << "Xvfb, openbox, xprop or xdotool is not installed";
        }
        main.setWindowTitle(QStringLiteral("Shelvista"));
        main.setGeometry(40, 40, 1150, 880);
        main.show();
        tool = new TfrmMainScanner(*DMLibrary, &main);
    }

    void TearDown() override
    {
        if (tool)
            tool->close();
        delete tool;
    }

    // Opens the tool as the main window does: modal, and waits until the window manager has
    // framed its three windows.
    void openTool()
    {
        // The main window is up and framed long before, as in the program.
        ASSERT_TRUE(waitUntil([this] { return framedAsKnown(&main); }));
        tool->setWindowModality(Qt::ApplicationModal);
        tool->show();
        ASSERT_TRUE(waitUntil([this] {
            const QList<QWidget *> windows = stackedWindows();
            return windows.contains(&main) && windows.contains(tool) && windows.contains(frmScannerFiles)
                   && windows.contains(frmScannerDllform);
        }))
            << "the window manager did not take the tool's windows";
    }

    // Clicks at a point of a window and waits until the window manager has acted on the click,
    // which it shows by making the window active.
    void click(QWidget *widget, QPoint point)
    {
        QWidget *window = widget->window();
        clickAt(widget, point);
        ASSERT_TRUE(waitUntil([window] { return activeWindowOfManager() == window; }))
            << "the click did not make " << window->windowTitle().toStdString() << " active";
    }

    // What a failure shows: the windows' titles from bottom to top.
    static QString stacking()
    {
        QStringList titles;
        for (QWidget *window : stackedWindows())
            titles.append(window->windowTitle());
        return titles.join(QStringLiteral(" < "));
    }

    bool companionsAboveMain() const
    {
        const QList<QWidget *> windows = stackedWindows();
        const qsizetype mainAt = windows.indexOf(&main);
        return windows.indexOf(frmScannerFiles) > mainAt && windows.indexOf(frmScannerDllform) > mainAt;
    }

    QWidget *toolbarButton(QAction *command) const
    {
        return tool->findChild<QToolBar *>(QStringLiteral("TeToolBar"))->widgetForAction(command);
    }

    QMainWindow main;
    TfrmMainScanner *tool = nullptr;
};

TEST_F(ScannerStackingTest, TheSourceFilesAndLogWindowsStayAboveTheMainWindowWhereverTheUserClicks)
{
    openTool();
    EXPECT_TRUE(companionsAboveMain()) << stacking().toStdString();
    QWidget *toolbar = tool->findChild<QToolBar *>(QStringLiteral("TeToolBar"));
    const struct
    {
        const char *what;
        QWidget *widget;
        QPoint point;
    } clicks[] = {
        {"the source files window", frmScannerFiles, QPoint(frmScannerFiles->width() / 2, frmScannerFiles->height() - 10)},
        {"the toolbar window", toolbar, QPoint(toolbar->width() - 10, toolbar->height() / 2)},
        {"the log window", frmScannerDllform, QPoint(frmScannerDllform->width() / 2, frmScannerDllform->height() / 2)},
        {"the toolbar window again", toolbar, QPoint(toolbar->width() - 10, toolbar->height() / 2)},
    };
    for (const auto &step : clicks) {
        SCOPED_TRACE(step.what);
        click(step.widget, step.point);
        EXPECT_TRUE(companionsAboveMain()) << stacking().toStdString();
    }
}

TEST_F(ScannerStackingTest, TheSourceFilesAndLogWindowsStayAboveTheMainWindowThroughAnImport)
{
    queue(writeBook(QStringLiteral("one.fb2"), QStringLiteral("One")));
    openTool();
    QAction *process = command(tool, "TeSpeedButton3");
    bool ran = false;
    QObject::connect(process, &QAction::triggered, tool, [&ran] { ran = true; });
    click(frmScannerFiles, QPoint(frmScannerFiles->width() / 2, frmScannerFiles->height() - 10));
    QWidget *button = toolbarButton(process);
    click(button, button->rect().center());
    ASSERT_TRUE(waitUntil([&ran] { return ran; }));
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(companionsAboveMain()) << stacking().toStdString();
}

TEST_F(ScannerStackingTest, TheToolsWindowsLieWholeOnTheScreenWithoutCoveringEachOther)
{
    openTool();
    const QRect screen(0, 0, 1280, 1000);
    const QList<QWidget *> windows{tool, frmScannerFiles, frmScannerDllform};
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(windows.begin(), windows.end(),
                           [&](QWidget *window) { return screen.contains(frameOnScreen(window)); });
    })) << "the log's frame ends at " << frameOnScreen(frmScannerDllform).bottom();
    EXPECT_FALSE(frameOnScreen(tool).intersects(frameOnScreen(frmScannerFiles)));
    EXPECT_FALSE(frameOnScreen(tool).intersects(frameOnScreen(frmScannerDllform)));
    EXPECT_FALSE(frameOnScreen(frmScannerFiles).intersects(frameOnScreen(frmScannerDllform)));
}

} // namespace
