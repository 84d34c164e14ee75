#include "AccessibilityBus.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e
{

void StartAccessibilityBus(std::unique_ptr<ChildProcess>& launcher)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // Qt registers with the accessibility bus only when asked to or when a reader runs.
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    launcher = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
    ASSERT_TRUE(WaitFor(
        [] {
            return Run({"dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"})
                       .exitCode == 0;
        },
        std::chrono::seconds(20)))
        << "the accessibility bus did not start";
}

} // namespace e2e
