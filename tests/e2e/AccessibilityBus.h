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

} // namespace e2e
