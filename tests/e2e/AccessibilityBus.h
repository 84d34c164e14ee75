#pragma once
// The accessibility bus of an end-to-end run, started on the session bus that
// dbus-run-session gives the suite, so that the screen-reader checks can read the window.
#include "ChildProcess.h"

#include <memory>

namespace e2e
{

// The bus launcher, running once the bus answers; nullptr when there is no session bus.
// Fails the calling test's set-up (a fatal assertion) if the bus does not come up.
void StartAccessibilityBus(std::unique_ptr<ChildProcess>& launcher);

// The process of the accessibility bus itself, which the launcher that owns the bus's name
// runs; -1 when there is none.
pid_t AccessibilityBusDaemon();

// Stops a process (SIGSTOP) for as long as it lives, as a hung or debugged one stands.
class StoppedProcess
{
public:
    explicit StoppedProcess(pid_t pid);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

private:
    pid_t pid_;
};

} // namespace e2e
