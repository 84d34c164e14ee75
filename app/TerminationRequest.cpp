#include "TerminationRequest.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace calc
{
namespace
{

sigset_t EndingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigaddset(&ending, SIGINT);
    return ending;
}

} // namespace

void HoldEndingSignals()
{
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

void OnTerminationRequest(std::function<void()> action)
{
    // The signals stay blocked and are read as data: no handler ever runs in the middle of
    // other code, so nothing the program does needs to be safe against them.
    const sigset_t ending = EndingSignals();
    const int fd = signalfd(-1, &ending, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [fd, action = std::move(action)] {
                         signalfd_siginfo info;
                         while (read(fd, &info, sizeof info) == sizeof info) action();
                     });
}

void OnSessionSaveRequest(std::function<void()> action)
{
    // Direct, so the save is done before the session manager is told that the data is kept.
    QObject::connect(
        qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
        [action = std::move(action)](QSessionManager&) { action(); }, Qt::DirectConnection);
}

} // namespace calc
