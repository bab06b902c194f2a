#pragma once
// SIGTERM, SIGINT and SIGHUP as an ordinary event of the program's loop. The embedded database
// engine installs handlers of its own for SIGTERM and SIGINT that shut the engine down and leave
// the program running; so these signals are blocked in every thread and read from a signalfd
// instead, where no handler of anybody else ever sees them.
#include <QObject>

class QSocketNotifier;

namespace ui {

// Blocks the three signals in the calling thread. Called first in main, before any thread
// exists, every thread started later (Qt's, the engine's) inherits the block. A signal that
// comes before a TerminationSignals exists waits for it.
void blockTerminationSignals();

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Starts reading the blocked signals; throws std::runtime_error when no signalfd can be had.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    // One of the three signals came (its number).
    void received(int signal);

private:
    void readSignal();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace ui
