#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

bool isFramed(const QWidget *window)
{
    return !(window->windowFlags() & Qt::FramelessWindowHint);
}

// The room between the window's frame and its client area, as the window system reports it now;
// none before the window is framed. The widget's frame geometry is not asked: Qt reads the frame
// into it only when the window moves or is resized, so a window that Qt saw placed before the
// window manager framed it, and that the window manager then framed where it was, would keep no
// frame there for as long as it stayed.
QMargins ownMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Whether the window manager has put its frame around the window (a frameless one has none). A
// frame that does not enclose the window is not the one the window manager keeps: Qt can read it
// while the frame is still being made (one pixel wide and high), and keeps it until it reads again.
bool frameKnown(const QWidget *window)
{
    if (!isFramed(window))
        return true;
    const QMargins margins = ownMargins(window);
    const bool encloses = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return encloses && !margins.isNull();
}

// The margins of a framed window on the screen; none when no window has been framed yet.
QMargins borrowedMargins(const QWidget *window)
{
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && isFramed(other) && frameKnown(other))
            return ownMargins(other);
    }
    return {};
}

bool placesItself(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop;
}

// Where a window's frame was when it was last hidden; kept on the window itself.
const char *const LastFrame = "placement.lastFrame";

// A frame of the size with its centre on the owner's centre.
QRect CentredOn(const QRect &owner, const QSize &size)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(owner.center());
    return frame;
}

bool inNormalState(const QWidget *window)
{
    const Qt::WindowStates other = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    return !(window->windowState() & other);
}

// Keeps each window of the program on its screen when it is shown, and brings a window the
// program does not place itself back where it was hidden: left to Qt and the window manager, a
// dialog opened again lands a title bar's height lower each time. A window shown before any frame
// could be measured is fitted once more when the window manager has framed it, which it reports
// by moving the window.
class OnScreenKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event of the program passes here: all but these three go on at once.
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || placesItself(widget))
            return false;
        Unframed.removeAll(nullptr);
        const bool hiddenByProgram = type == QEvent::Hide && !event->spontaneous();
        if (hiddenByProgram && inNormalState(widget) && frameKnown(widget))
            widget->setProperty(LastFrame, FrameRect(widget));
        if (type == QEvent::Show && !event->spontaneous()) {
            show(widget);
        } else if (type != QEvent::Show && Unframed.contains(widget) && (type == QEvent::Hide || frameKnown(widget))) {
            Unframed.removeAll(widget);
            if (type == QEvent::Move)
                KeepOnScreen(widget);
        }
        return false;
    }

private:
    void show(QWidget *window)
    {
        // A window the program moved since it was hidden keeps that place; a dialog that Qt
        // centred on its owner again counts as not moved.
        const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QVariant lastFrame = window->property(LastFrame);
        if (window->testAttribute(Qt::WA_Moved) || !inNormalState(window))
            KeepOnScreen(window);
        else if (lastFrame.isValid())
            SetFrameGeometry(window, lastFrame.toRect());
        else if (owner && owner->isVisible() && qobject_cast<QDialog *>(window))
            SetFrameGeometry(window, CentredOn(FrameRect(owner), FrameRect(window).size()));
        else
            KeepOnScreen(window);
        if (!frameKnown(window) && !Unframed.contains(window))
            Unframed.append(window);
    }

    QList<QPointer<QWidget>> Unframed;
};

// Asks for the room of its whole body, scroll bars included, so that its window opens at full
// size where it fits; its smallest height stays that of a scroll area, its smallest width is the
// body's.
class WholeBodyScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const QWidget *body = widget();
        if (!body)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return body->sizeHint().expandedTo(body->minimumSizeHint())
               + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }

    // The body scrolls downwards only: across, the window keeps it whole.
    QSize minimumSizeHint() const override
    {
        const QWidget *body = widget();
        if (!body)
            return QScrollArea::minimumSizeHint();
        return {body->minimumSizeHint().width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
                QScrollArea::minimumSizeHint().height()};
    }
};

} // namespace

QScrollArea *ScrollingBody(QWidget *body, QWidget *parent)
{
    auto *area = new WholeBodyScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    return area;
}

QRect FitInside(const QRect &frame, const QRect &area)
{
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

QRect BesideFrame(const QRect &owner, const QSize &size, const QRect &area)
{
    QRect frame(QPoint(owner.right() + 1, owner.top()), size.boundedTo(area.size()));
    if (frame.right() > area.right()) {
        if (owner.left() - frame.width() >= area.left())
            frame.moveRight(owner.left() - 1);
        else
            frame.moveRight(area.right());
    }
    return FitInside(frame, area);
}

QRect ClearOfFrame(const QRect &owner, const QSize &size, const QRect &area)
{
    QRect frame(QPoint(), size.boundedTo(area.size()));
    frame.moveCenter(QPoint(owner.center().x(), frame.center().y()));
    if (owner.bottom() + frame.height() <= area.bottom())
        frame.moveTop(owner.bottom() + 1);
    else if (owner.top() - frame.height() >= area.top())
        frame.moveBottom(owner.top() - 1);
    else
        frame.moveCenter(area.center());
    return FitInside(frame, area);
}

QMargins FrameMargins(const QWidget *window)
{
    if (!isFramed(window))
        return {};
    return frameKnown(window) ? ownMargins(window) : borrowedMargins(window);
}

QRect FrameRect(const QWidget *window)
{
    return window->geometry().marginsAdded(FrameMargins(window));
}

QRect AvailableArea(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void SetFrameGeometry(QWidget *window, const QRect &frame)
{
    const QMargins margins = FrameMargins(window);
    const QRect area = AvailableArea(window);
    const QRect fitted = area.isEmpty() ? frame : FitInside(frame, area);
    const QRect client = fitted.marginsRemoved(margins);
    // A window never placed yet is placed even where it stands, or the window manager would
    // choose another place.
    if (client != window->geometry() || !window->testAttribute(Qt::WA_Moved))
        window->setGeometry(client);
}

void KeepOnScreen(QWidget *window)
{
    if (!inNormalState(window))
        return;
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    const QRect frame = FrameRect(window);
    if (window->testAttribute(Qt::WA_Moved)) {
        SetFrameGeometry(window, frame);
        return;
    }
    // The window manager chooses the place; the size must still fit.
    const QSize fitted = frame.size().boundedTo(area.size());
    if (fitted != frame.size())
        window->resize(fitted.shrunkBy(FrameMargins(window)));
}

void KeepWindowsOnScreen()
{
    static OnScreenKeeper *keeper = nullptr;
    if (keeper)
        return;
    keeper = new OnScreenKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace ui
