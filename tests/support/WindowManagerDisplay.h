#pragma once
// A display of its own with a real window manager on it (Xvfb and openbox), for the tests that
// check how a window manager stacks the program's windows. The test binary's main starts it before
// the QApplication; where Xvfb, openbox, xprop, xwininfo or xdotool are missing the binary runs on the
// offscreen platform and those tests skip.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QProcess>

#include <functional>

class QWidget;

namespace testsupport {

class WindowManagerDisplay
{
public:
    // Starts Xvfb on a display no one uses and openbox on it, and points DISPLAY at it; false when
    // a tool is missing or either does not come up.
    bool start();
    // Stops openbox and Xvfb.
    ~WindowManagerDisplay();

private:
    bool startServer();
    bool startWindowManager();

    QProcess server;
    QProcess windowManager;
};

// Whether the tests run under the window manager display (false on the offscreen platform).
bool windowManagerRunning();
// Whether Xvfb, openbox and the X tools the tests call are installed: where they are, the display
// must come up, and a test that finds it down fails rather than skips.
bool windowManagerToolsInstalled();

// The program's top-level windows that the window manager manages, bottom to top as it stacks
// them.
QList<QWidget *> stackedWindows();
// The window the window manager made active; null when it is none of the program's.
QWidget *activeWindowOfManager();
// Where the window manager has put a window's frame (title bar and borders included), as the X
// server has it.
QRect frameOnScreen(QWidget *window);
// Whether the window manager has framed the window and the program knows that frame where it is on
// the screen (ui::FrameRect): what has to hold before the program places windows by it.
bool framedAsKnown(QWidget *window);
// Presses and releases the first mouse button at a point of a widget, as a user does; the X server
// finds the point on the screen, wherever the window manager has put the widget's window.
void clickAt(QWidget *widget, QPoint point);
// Runs the event loop until the condition holds; false when it still does not after a long while
// (the window manager works in its own process, at its own pace).
bool waitUntil(const std::function<bool()> &condition);

} // namespace testsupport
