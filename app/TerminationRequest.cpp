#include "TerminationRequest.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace calc
{
namespace
{

// The signal handler may only write a byte; the event loop reads it and does the work.
int g_wakeFds[2] = {-1, -1};

void WakeEventLoop(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wakeFds[0], &byte, 1);
}

} // namespace

void OnTerminationRequest(std::function<void()> action)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wakeFds) != 0) return;
    auto* notifier =
        new QSocketNotifier(g_wakeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [action = std::move(action)] {
        char byte;
        if (read(g_wakeFds[1], &byte, 1) == 1) action();
    });
    struct sigaction request {
    };
    request.sa_handler = WakeEventLoop;
    sigemptyset(&request.sa_mask);
    request.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &request, nullptr);
}

} // namespace calc
