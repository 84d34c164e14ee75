#pragma once
// One run of the built calculator in the desktop session, from a copy of the program in a
// folder of its own, so that its placement file is the test's alone.
#include "ChildProcess.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e
{

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0; // outer bounds, frame included
    bool operator==(const Geometry&) const = default;
};

class CalculatorApp
{
public:
    explicit CalculatorApp(const std::string& folder);
    ~CalculatorApp();

    // Starts the program and waits for its window on the X display, then activates it.
    // environment: "NAME=value" or a bare "NAME" to remove, for this run only.
    void StartAndWaitForWindow(const std::vector<std::string>& environment = {});
    // Starts the program and returns at once, for sessions without X.
    void StartWithoutWaiting(const std::vector<std::string>& environment = {});
    const std::string& window() const { return window_; }
    void Type(const std::string& text);
    // Presses keys by X key name, separated by spaces ("Tab Tab space").
    void Key(const std::string& keys);
    // The window's outer bounds: the client area and the frame the window manager says it
    // put around it.
    Geometry OuterGeometry();
    // The frame's sides as the window manager states them: left, right, top, bottom; empty
    // when it states none.
    std::vector<int> FrameExtents();
    // Asks the window manager to close the window, as a taskbar does, and returns at once.
    void RequestClose();
    // Closes the window through the window manager and waits for the program to end.
    int CloseThroughWindowManager();
    // Whether the program's window is mapped on the display now.
    bool Mapped();
    // Sends the signals back to back, as a login manager ending a session sends SIGTERM
    // and SIGHUP, and waits for the program to end.
    int CloseThroughSignals(const std::vector<int>& signals);
    // Waits for the program to end on its own; its exit code, or -1 if it still runs.
    int WaitForExit();
    // Asks the window manager to add states to the window, as a taskbar or a pager does
    // ("maximized_vert,maximized_horz", "fullscreen"), and waits until it has them and has
    // resized the window to them.
    void AddStates(const std::string& states);
    // The states the window manager says the window has, as xprop prints _NET_WM_STATE.
    std::string States();
    // Minimizes the window through the window manager and waits until it is hidden.
    void Minimize();
    // Accessible nodes as "role\tname\ttext" lines, read as a screen reader reads them.
    std::vector<std::string> AccessibleNodes();
    // Whether a screen reader finds this "role\tname\ttext" line among them now.
    bool HasAccessibleNode(const std::string& line);
    // Presses buttons by accessible name through the accessibility interface; false if one
    // is missing.
    bool Press(const std::vector<std::string>& buttonNames);
    std::string placementFile() const { return folder_ + "/calculator.ini"; }
    pid_t pid() const { return process_ ? process_->pid() : -1; }
    bool Running() { return process_ && process_->Running(); }

private:
    std::string folder_;
    std::unique_ptr<ChildProcess> process_;
    std::string window_;
};

} // namespace e2e
