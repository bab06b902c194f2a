#include "support/WindowManagerDisplay.h"

#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <sys/prctl.h>

namespace testsupport {
namespace {

bool running = false;

// What a tool prints; empty when it fails.
QString output(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// What xprop says of a property of the root window.
QString rootProperty(const char *name)
{
    return output(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
}

// The numbers of a text, in order.
QList<int> numbers(const QString &text)
{
    QList<int> found;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (const QRegularExpressionMatch &match : number.globalMatch(text))
        found.append(match.captured().toInt());
    return found;
}

// The window ids that a root property lists, in its order.
QList<quint64> windowIds(const char *property)
{
    QList<quint64> ids;
    const QString text = rootProperty(property);
    const QString list = text.mid(text.indexOf(QLatin1Char('#')) + 1);
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch &match : hex.globalMatch(list))
        ids.append(match.captured().toULongLong(nullptr, 16));
    return ids;
}

QWidget *programWindow(quint64 id)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->internalWinId() && window->internalWinId() == id)
            return window;
    }
    return nullptr;
}

// Lets a started process come up: true once the condition holds, false when the process ends or
// the condition never comes.
bool cameUp(QProcess &process, const std::function<bool()> &condition)
{
    for (int tries = 0; tries < 400; ++tries) {
        if (condition())
            return true;
        if (process.waitForFinished(50))
            return false;
    }
    return false;
}

// The display's processes end with the test process, however that ends (a time-out kills it).
void endWithTheTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

bool WindowManagerDisplay::start()
{
    if (!windowManagerToolsInstalled())
        return false;
    endWithTheTest(server);
    endWithTheTest(windowManager);
    running = startServer() && startWindowManager();
    return running;
}

bool WindowManagerDisplay::startServer()
{
    // Test processes start side by side: each takes the first free display from a place of its own.
    // The server must not reset when its last client leaves (the check below is a client): a
    // window manager connecting during a reset is refused.
    const int first = 100 + QCoreApplication::applicationPid() % 400;
    for (int display = first; display < first + 50; ++display) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1280x1000x24"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // Another test may have started a server on the same display a moment before: the display
        // is this test's only when the server's lock names this server. The server is up once a
        // client can talk to it (its socket is there a moment before it listens).
        const auto ours = [&] {
            QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(display));
            return QFile::exists(socket) && lock.open(QIODevice::ReadOnly)
                   && lock.readAll().trimmed().toLongLong() == server.processId()
                   && !output(QStringLiteral("xprop"), {QStringLiteral("-display"), QStringLiteral(":%1").arg(display),
                                                        QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                           .isEmpty();
        };
        if (cameUp(server, ours)) {
            qputenv("DISPLAY", QStringLiteral(":%1").arg(display).toLatin1());
            return true;
        }
        server.kill();
        server.waitForFinished();
    }
    return false;
}

bool WindowManagerDisplay::startWindowManager()
{
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // openbox names itself on the root window before it has taken the windows already there and
    // set the work area; a window mapped in between is never managed. The client list comes last.
    return cameUp(windowManager, [] {
        return rootProperty("_NET_SUPPORTING_WM_CHECK").contains(QLatin1String("window id"))
               && rootProperty("_NET_CLIENT_LIST").contains(QLatin1String("window id"));
    });
}

WindowManagerDisplay::~WindowManagerDisplay()
{
    for (QProcess *process : {&windowManager, &server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished())
                process->kill();
        }
    }
}

bool windowManagerRunning()
{
    return running;
}

bool windowManagerToolsInstalled()
{
    for (const char *tool : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

QList<QWidget *> stackedWindows()
{
    QList<QWidget *> windows;
    for (quint64 id : windowIds("_NET_CLIENT_LIST_STACKING")) {
        if (QWidget *window = programWindow(id))
            windows.append(window);
    }
    return windows;
}

QWidget *activeWindowOfManager()
{
    const QList<quint64> ids = windowIds("_NET_ACTIVE_WINDOW");
    return ids.isEmpty() ? nullptr : programWindow(ids.first());
}

QRect frameOnScreen(QWidget *window)
{
    const QString id = QString::number(window->winId());
    const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto field = [&info](const char *name) {
        const qsizetype at = info.indexOf(QLatin1String(name));
        return at < 0 ? 0 : numbers(info.mid(at + qstrlen(name)).section(QLatin1Char('\n'), 0, 0)).value(0);
    };
    QRect frame(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
    // Left, right, top and bottom: what the frame adds around the window.
    const QList<int> extents =
        numbers(output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}).section(QLatin1Char('='), 1));
    if (extents.size() == 4)
        frame.adjust(-extents[0], -extents[2], extents[1], extents[3]);
    return frame;
}

bool framedAsKnown(QWidget *window)
{
    // The window manager lists a window once it has framed it.
    return stackedWindows().contains(window) && ui::FrameRect(window) == frameOnScreen(window);
}

void clickAt(QWidget *widget, QPoint point)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, point);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window->winId()),
                       QString::number(inWindow.x()), QString::number(inWindow.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 60000);
}

} // namespace testsupport
