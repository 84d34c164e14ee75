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

// The handler only writes a byte to this pair; the event loop reads the other end and does
// the work, between events, so no signal ever breaks into a save. Handlers, unlike a
// blocked mask, do not pass on to the programs the toolkit starts (a session bus, say):
// those stay endable by the same signals.
int g_wakeFds[2] = {-1, -1};

void WakeEventLoop(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wakeFds[0], &byte, 1);
    errno = saved;
}

} // namespace

void HoldEndingSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wakeFds) != 0) return;
    struct sigaction request {
    };
    request.sa_handler = WakeEventLoop;
    sigemptyset(&request.sa_mask);
    // Interrupted system calls resume, so a save under way carries on as if nothing came.
    request.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &request, nullptr);
}

void OnTerminationRequest(std::function<void()> action)
{
    if (g_wakeFds[1] < 0) return;
    auto* notifier =
        new QSocketNotifier(g_wakeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [action = std::move(action)] {
        char byte;
        while (read(g_wakeFds[1], &byte, 1) == 1) action();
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
