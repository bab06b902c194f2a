/*
 * Puts up a small status window for the length of a long operation and keeps it out of the way of
 * modal windows. StatusWindowScope creates the global frmStatus and places it with ShowFor, next
 * to the active modal window or else the active window. Its destructor closes and deletes the
 * window and sets the global back to null. While the window exists it filters the events of the
 * whole application. It tracks the modal windows shown after it, hiding while any of them is up
 * and showing again once the last one hides.
 */
#include "core/UStatus.h"

#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

TfrmStatus *frmStatus = nullptr;

TfrmStatus::TfrmStatus(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("frmStatus");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // ShowFor places the window by size(), so the size has to be fixed before ShowFor is called.
    setFixedSize(574, 33);
    LblLoadStatus = new QLabel("Initialization...", this);
    LblLoadStatus->setObjectName("LblLoadStatus");
    LblLoadStatus->setAlignment(Qt::AlignCenter);
    LblLoadStatus->setAutoFillBackground(true);
    QPalette palette = LblLoadStatus->palette();
    palette.setColor(QPalette::Window, QColor(128, 0, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    LblLoadStatus->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LblLoadStatus);
    // Filtering the application, rather than single widgets, lets eventFilter see every modal
    // window, whoever opens it.
    qApp->installEventFilter(this);
}

void TfrmStatus::ShowFor(QWidget *owner)
{
    if (owner) {
        // A window of the owner's, so that the window manager keeps it above the owner only.
        winId();
        // The winId() call just before creates the native window, without which windowHandle()
        // would be null here.
        windowHandle()->setTransientParent(owner->windowHandle());
        setGeometry(ui::ClearOfFrame(ui::FrameRect(owner), size(), ui::AvailableArea(owner)));
    } else {
        // With no owner, the window is centred in the available area of its own screen.
        QRect frame(QPoint(), size());
        frame.moveCenter(ui::AvailableArea(this).center());
        setGeometry(frame);
    }
    show();
}

bool TfrmStatus::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: all but the showing and hiding of windows go on.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (window == this || !window->isWindow() || !window->isModal())
        return false;
    // A covering window that was deleted leaves a null QPointer behind. These are dropped first,
    // so the emptiness test below counts only live windows.
    Covering.removeAll(nullptr);
    // On a Show, the window is recorded once and this one hides. On a Hide, this window comes back
    // only when that Hide removed an entry and none is left, so the hiding of a window never
    // recorded does nothing.
    if (type == QEvent::Show) {
        if (!Covering.contains(window))
            Covering.append(window);
        hide();
    } else if (Covering.removeAll(window) > 0 && Covering.isEmpty()) {
        show();
    }
    return false;
}

StatusWindowScope::StatusWindowScope()
{
    frmStatus = new TfrmStatus;
    QWidget *owner = QApplication::activeModalWidget();
    frmStatus->ShowFor(owner ? owner : QApplication::activeWindow());
}

StatusWindowScope::~StatusWindowScope()
{
    frmStatus->close();
    delete frmStatus;
    frmStatus = nullptr;
}
