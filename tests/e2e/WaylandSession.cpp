/*
 * Sets up and tears down the suite-wide Wayland session. SetUp points the environment at a fresh
 * runtime folder and socket name, starts weston's headless compositor there, waits for its socket,
 * then starts the accessibility bus. TearDown releases them in the reverse order.
 */
#include "WaylandSession.h"

#include "AccessibilityBus.h"

#include <cstdlib>
#include <filesystem>

namespace e2e
{

void WaylandSession::SetUp()
{
    // The compositor and its clients meet in XDG_RUNTIME_DIR, which must be the user's
    // alone (mkdtemp makes it so: mode 0700).
    runtimeFolder_ = std::make_unique<TempFolder>();
    const char* socket = "calculator-e2e";
    setenv("XDG_RUNTIME_DIR", runtimeFolder_->path().c_str(), 1);
    setenv("WAYLAND_DISPLAY", socket, 1);
    unsetenv("DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    setenv("LC_ALL", "C.UTF-8", 1);

    compositor_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "weston", "--backend=headless-backend.so", std::string("--socket=") + socket, "--no-config",
        "--idle-time=0", "--log=" + (*runtimeFolder_ / "weston.log")});
    // weston creates its socket file under XDG_RUNTIME_DIR with the name given by --socket, so
    // once that file exists clients can connect; without this wait the first test could start
    // before the compositor listens.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(*runtimeFolder_ / socket); },
                        std::chrono::seconds(20)))
        << "weston did not open its socket";
    StartAccessibilityBus(accessibilityBus_);
}

void WaylandSession::TearDown()
{
    // The runtime folder goes last because it holds the compositor's socket and log.
    accessibilityBus_.reset();
    compositor_.reset();
    runtimeFolder_.reset();
}

} // namespace e2e
