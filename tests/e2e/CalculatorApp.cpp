#include "CalculatorApp.h"

#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

void CalculatorApp::StartWithoutWaiting(const std::vector<std::string>& environment)
{
    ChildSetup setup;
    setup.args = {folder_ + "/calculator"};
    setup.environment = environment;
    process_ = std::make_unique<ChildProcess>(setup);
}

void CalculatorApp::StartAndWaitForWindow(const std::vector<std::string>& environment)
{
    StartWithoutWaiting(environment);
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

namespace
{

// The numbers of an X property as xprop prints them ("NAME(CARDINAL) = 5, 5, 29, 5").
std::vector<int> CardinalProperty(const std::string& window, const std::string& name)
{
    const std::string out =
        Run(window.empty() ? std::vector<std::string>{"xprop", "-root", name}
                           : std::vector<std::string>{"xprop", "-id", window, name})
            .output;
    std::vector<int> values;
    const auto equals = out.find(" = ");
    if (equals == std::string::npos) return values;
    std::istringstream list(out.substr(equals + 3));
    for (std::string item; std::getline(list, item, ',');) values.push_back(std::stoi(item));
    return values;
}

// The bounds xwininfo gives for a window, or for the root window when none is named.
Geometry WindowGeometry(const std::string& window)
{
    std::istringstream info(Run(window.empty()
                                    ? std::vector<std::string>{"xwininfo", "-root"}
                                    : std::vector<std::string>{"xwininfo", "-id", window})
                                .output);
    Geometry g;
    for (std::string line; std::getline(info, line);) {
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

// The part of the screen the window manager leaves to windows, its panels left out.
Geometry WorkArea()
{
    const std::vector<int> area = CardinalProperty("", "_NET_WORKAREA");
    if (area.size() < 4) return WindowGeometry("");
    return {area[0], area[1], area[2], area[3]};
}

} // namespace

std::vector<int> CalculatorApp::FrameExtents()
{
    return CardinalProperty(window_, "_NET_FRAME_EXTENTS");
}

Geometry CalculatorApp::OuterGeometry()
{
    Geometry g = WindowGeometry(window_);
    const std::vector<int> extents = FrameExtents();
    if (extents.size() == 4)
        g = {g.x - extents[0], g.y - extents[2], g.width + extents[0] + extents[1],
             g.height + extents[2] + extents[3]};
    return g;
}

void CalculatorApp::RequestClose()
{
    // A close request, as a taskbar or the title bar's button sends it: every window manager
    // takes it, while a close key may be bound to a service that does not run here.
    Run({"wmctrl", "-i", "-c", window_});
}

int CalculatorApp::CloseThroughWindowManager()
{
    RequestClose();
    return process_->Wait(std::chrono::seconds(10));
}

bool CalculatorApp::Mapped()
{
    // A window already destroyed makes xwininfo fail, and counts as unmapped.
    return Run({"xwininfo", "-id", window_}).output.find("IsViewable") != std::string::npos;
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

void CalculatorApp::AddStates(const std::string& states)
{
    Run({"wmctrl", "-i", "-r", window_, "-b", "add," + states});
    std::vector<std::string> atoms;
    std::istringstream names(states);
    for (std::string name; std::getline(names, name, ',');) {
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        atoms.push_back("_NET_WM_STATE_" + name);
    }
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string held = States();
            return std::all_of(atoms.begin(), atoms.end(), [&](const std::string& atom) {
                return held.find(atom + ",") != std::string::npos ||
                       held.find(atom + "\n") != std::string::npos;
            });
        },
        std::chrono::seconds(5)))
        << "the window manager did not set " << states;
    // Nothing orders the new states before or after the new bounds: a window manager may
    // announce them first and resize the window after. Wait until the frame fills the work
    // area in each direction the states name as well.
    const bool across =
        states.find("horz") != std::string::npos || states.find("fullscreen") != std::string::npos;
    const bool down =
        states.find("vert") != std::string::npos || states.find("fullscreen") != std::string::npos;
    const Geometry area = WorkArea();
    Geometry now;
    EXPECT_TRUE(WaitFor(
        [&] {
            now = OuterGeometry();
            return (!across || now.width * 10 >= area.width * 9) &&
                   (!down || now.height * 10 >= area.height * 9);
        },
        std::chrono::seconds(5)))
        << "the window manager set " << states << " but left the window at " << now.x << ","
        << now.y << " " << now.width << "x" << now.height;
}

std::string CalculatorApp::States()
{
    return Run({"xprop", "-id", window_, "_NET_WM_STATE"}).output;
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
