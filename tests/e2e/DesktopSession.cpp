#include "DesktopSession.h"

#include "AccessibilityBus.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace e2e
{
namespace
{
std::string g_display;

bool DisplayInUse(int n)
{
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    return access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0;
}
} // namespace

const std::string& DesktopSession::Display()
{
    return g_display;
}

std::string Xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    std::string out = Run(command).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void DesktopSession::SetUp()
{
    int n = 140;
    while (DisplayInUse(n)) ++n;
    g_display = ":" + std::to_string(n);
    setenv("DISPLAY", g_display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LC_ALL", "C.UTF-8", 1);

    server_ = std::make_unique<Process>(std::vector<std::string>{
        "Xvfb", g_display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(WaitFor(
        [] {
            return Run({"xdotool", "getdisplaygeometry"}).exitCode == 0;
        },
        std::chrono::seconds(20)))
        << "Xvfb did not start on " << g_display;
    windowManager_ = std::make_unique<Process>(std::vector<std::string>{"openbox"});
    ASSERT_TRUE(WaitFor(
        [] {
            return Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).output.find("window id") !=
                   std::string::npos;
        },
        std::chrono::seconds(20)))
        << "openbox did not start";
    StartAccessibilityBus(accessibilityBus_);
}

void DesktopSession::TearDown()
{
    accessibilityBus_.reset();
    windowManager_.reset();
    server_.reset();
}

} // namespace e2e
