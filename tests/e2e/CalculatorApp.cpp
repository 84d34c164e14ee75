#include "CalculatorApp.h"

#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace e2e
{

CalculatorApp::CalculatorApp(const std::string& folder) : folder_(folder)
{
    std::filesystem::copy_file(CALCULATOR_BINARY, folder_ + "/calculator",
                               std::filesystem::copy_options::overwrite_existing);
}

CalculatorApp::~CalculatorApp() = default;

void CalculatorApp::StartWithoutWaiting()
{
    process_ = std::make_unique<Process>(std::vector<std::string>{folder_ + "/calculator"});
}

void CalculatorApp::StartAndWaitForWindow()
{
    StartWithoutWaiting();
    const std::string pid = std::to_string(process_->pid());
    ASSERT_TRUE(WaitFor(
        [&] {
            window_ = Xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "電卓"});
            return !window_.empty() || !process_->Running();
        },
        std::chrono::seconds(20)));
    ASSERT_FALSE(window_.empty()) << "no window; the program ended with " << process_->Wait({});
    window_ = window_.substr(0, window_.find('\n'));
    Xdotool({"windowactivate", "--sync", window_});
    // The window manager maps the frame before the client has drawn; wait until the client
    // reports that it has the focus by answering xdotool.
    ASSERT_TRUE(
        WaitFor([&] { return Xdotool({"getactivewindow"}) == window_; }, std::chrono::seconds(10)));
}

void CalculatorApp::Type(const std::string& text)
{
    Xdotool({"type", "--delay", "40", text});
}

void CalculatorApp::Key(const std::string& keys)
{
    std::vector<std::string> args{"key", "--delay", "40"};
    std::istringstream names(keys);
    for (std::string name; names >> name;) args.push_back(name);
    Xdotool(args);
}

Geometry CalculatorApp::OuterGeometry()
{
    // The frame is the client's parent window under a reparenting window manager.
    std::istringstream tree(Run({"xwininfo", "-children", "-id", window_}).output);
    std::string line, frame;
    while (std::getline(tree, line)) {
        const auto at = line.find("Parent window id: ");
        if (at != std::string::npos)
            frame = line.substr(at + 18, line.find(' ', at + 18) - at - 18);
    }
    std::istringstream info(Run({"xwininfo", "-id", frame.empty() ? window_ : frame}).output);
    Geometry g;
    while (std::getline(info, line)) {
        const auto value = [&](const char* key, int& out) {
            const auto at = line.find(key);
            if (at != std::string::npos) out = std::stoi(line.substr(at + std::string(key).size()));
        };
        value("Absolute upper-left X:", g.x);
        value("Absolute upper-left Y:", g.y);
        value("Width:", g.width);
        value("Height:", g.height);
    }
    return g;
}

int CalculatorApp::CloseThroughWindowManager()
{
    Xdotool({"windowactivate", "--sync", window_});
    Xdotool({"key", "--clearmodifiers", "alt+F4"}); // openbox: close the active window
    const int code = process_->Wait(std::chrono::seconds(10));
    return code;
}

int CalculatorApp::CloseThroughTerminationRequest()
{
    return CloseThroughSignals({SIGTERM});
}

int CalculatorApp::CloseThroughSignals(const std::vector<int>& signals)
{
    for (const int signal : signals) kill(process_->pid(), signal);
    return WaitForExit();
}

int CalculatorApp::WaitForExit()
{
    return process_->Wait(std::chrono::seconds(10));
}

void CalculatorApp::ToggleMaximized()
{
    const Geometry frame = OuterGeometry();
    // The title bar is the top of the frame, above the client.
    Xdotool({"mousemove", std::to_string(frame.x + frame.width / 2), std::to_string(frame.y + 6)});
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
}

void CalculatorApp::Minimize()
{
    Xdotool({"windowminimize", "--sync", window_});
}

bool CalculatorApp::Press(const std::vector<std::string>& buttonNames)
{
    std::vector<std::string> command{"/usr/bin/python3", "-B", PRESS_ACCESSIBLE_SCRIPT,
                                     std::to_string(pid())};
    command.insert(command.end(), buttonNames.begin(), buttonNames.end());
    return Run(command).exitCode == 0;
}

std::vector<std::string> CalculatorApp::AccessibleNodes()
{
    const Result r = Run({"/usr/bin/python3", "-B", READ_ACCESSIBLE_SCRIPT, std::to_string(pid())});
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool CalculatorApp::HasAccessibleNode(const std::string& line)
{
    const std::vector<std::string> nodes = AccessibleNodes();
    return std::find(nodes.begin(), nodes.end(), line) != nodes.end();
}

} // namespace e2e
