#include "DesktopSession.h"

#include "AccessibilityBus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2e
{
namespace
{
std::string g_display;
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
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LC_ALL", "C.UTF-8", 1);

    // The same desktop the scripts use: the server picks a free display and the session
    // names it in the ready file once the window manager runs.
    sessionFolder_ = std::make_unique<TempFolder>();
    const std::filesystem::path ready = *sessionFolder_ / "display";
    session_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"bash", X_SESSION_SCRIPT, "--ready-file", ready.string()});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ready); }, std::chrono::seconds(30)))
        << "the X desktop did not start";
    std::ifstream(ready) >> g_display;
    setenv("DISPLAY", g_display.c_str(), 1);
    StartAccessibilityBus(accessibilityBus_);
}

void DesktopSession::TearDown()
{
    accessibilityBus_.reset();
    session_.reset();
    sessionFolder_.reset();
}

} // namespace e2e
