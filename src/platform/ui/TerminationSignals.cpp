/*
 * terminationSet gives the one signal set that both halves use: blockTerminationSignals blocks it,
 * and the constructor opens a signalfd on it whose readability a QSocketNotifier reports to
 * readSignal in the event loop.
 */
#include "platform/ui/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <stdexcept>
#include <sys/signalfd.h>
#include <unistd.h>

namespace ui {
namespace {

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void blockTerminationSignals()
{
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    const sigset_t set = terminationSet();
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("The termination signals cannot be read");
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    delete m_notifier;
    ::close(m_fd);
}

void TerminationSignals::readSignal()
{
    signalfd_siginfo info;
    // The descriptor is non-blocking, so the loop ends once every pending signal has been read and
    // emitted; one wake of the notifier can cover several signals.
    while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info))
        emit received(int(info.ssi_signo));
}

} // namespace ui
