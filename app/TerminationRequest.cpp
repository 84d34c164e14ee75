#include "TerminationRequest.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace calc
{
namespace
{

// The handler only writes a byte to one end of a socket pair; the event loop reads the
// other and does the work, between events, so no signal ever breaks into a save. Handlers,
// unlike a blocked mask, do not pass on to the programs the toolkit starts (a session bus,
// say): those stay endable by the same signals.
int g_wakeReadFd = -1;
int g_wakeWriteFd = -1;

void WakeEventLoop(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wakeWriteFd, &byte, 1);
    errno = saved;
}

} // namespace

void CatchEndingSignals()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return;
    g_wakeReadFd = ends[0];
    g_wakeWriteFd = ends[1];
    struct sigaction request {
    };
    request.sa_handler = WakeEventLoop;
    sigemptyset(&request.sa_mask);
    // Interrupted system calls resume, so a save under way carries on as if nothing came.
    request.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &request, nullptr);
}

int EndingSignalFd()
{
    return g_wakeReadFd;
}

void OnTerminationRequest(std::function<void()> action)
{
    if (g_wakeReadFd < 0) return;
    auto* notifier =
        new QSocketNotifier(g_wakeReadFd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [action = std::move(action)] {
        char byte;
        while (read(g_wakeReadFd, &byte, 1) == 1) action();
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
