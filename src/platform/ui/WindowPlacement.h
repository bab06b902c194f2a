#pragma once
// Where windows go on the screen: whole inside the available area of the screen they are shown
// on, title bar and borders included, and beside or below the windows they belong to.
#include <QMargins>
#include <QRect>

class QScrollArea;
class QWidget;

namespace ui {

// The frame moved, and first made smaller where it is larger than the area, so that it lies
// wholly inside the area. A frame already inside comes back unchanged.
QRect FitInside(const QRect &frame, const QRect &area);

// A frame of the given size beside the owner's frame, its top level with the owner's: on the
// right when the area has room there, else on the left, else against the area's right edge.
// Always inside the area.
QRect BesideFrame(const QRect &owner, const QSize &size, const QRect &area);

// A frame of the given size that leaves the owner's frame clear, centred on it across: just below
// it when the area has room there, else just above it; where neither has room (an owner as tall
// as the area), centred on the area. Always inside the area.
QRect ClearOfFrame(const QRect &owner, const QSize &size, const QRect &area);

// The room the window manager takes around the window (title bar and borders). A window that has
// not been framed yet borrows the margins of a framed window of the program; a frameless window
// has none.
QMargins FrameMargins(const QWidget *window);

// The window's frame as it is or will be once framed: its geometry grown by FrameMargins.
QRect FrameRect(const QWidget *window);

// The available area (without panels and docks) of the screen the window is shown on.
QRect AvailableArea(const QWidget *window);

// Gives the window the frame, fitted into its screen's available area first.
void SetFrameGeometry(QWidget *window, const QRect &frame);

// Makes the window's frame fit its screen's available area: a window larger than the area is made
// smaller, and one the program put partly or wholly off the area is moved onto it. A window left
// for the window manager to place keeps that; a maximised or full-screen one is left alone.
void KeepOnScreen(QWidget *window);

// A scroll area holding the body of a window that may be taller than the screen: where the screen
// has room it is as large as the body, and where the window is made smaller to fit the screen the
// body scrolls in it instead of falling off the screen with the window's lower part. It scrolls
// downwards only: the window is never narrower than the body needs.
QScrollArea *ScrollingBody(QWidget *body, QWidget *parent);

// From now on every window of the program is kept on its screen (KeepOnScreen) each time it is
// shown. A dialog that the program does not place opens centred on its owner the first time; a
// window shown again without the program placing it opens where its frame was when it was
// hidden. Menus and tips place themselves and are left alone. Calling it again changes nothing.
void KeepWindowsOnScreen();

} // namespace ui
