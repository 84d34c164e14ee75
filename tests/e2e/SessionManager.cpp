#include "SessionManager.h"

#include "DesktopSession.h"
#include "FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace e2e
{
namespace
{

// A child window of xsm's dialogs, in root coordinates.
struct Widget {
    int x = 0, y = 0, width = 0, height = 0;
    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
};

// The widgets two levels below the window (its form, then the form's children), as
// `xwininfo -tree` lists them: "0x... (has no name): ()  98x25+93+35  +629+521".
std::vector<Widget> WidgetsOf(const std::string& window)
{
    std::istringstream tree(Run({"xwininfo", "-tree", "-id", window}).output);
    std::vector<Widget> widgets;
    for (std::string line; std::getline(tree, line);) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent != 8 || line.compare(indent, 2, "0x") != 0) continue; // form's children
        Widget w;
        const std::size_t size = line.find("()  ");
        if (size == std::string::npos) continue;
        int localX = 0, localY = 0;
        if (std::sscanf(line.c_str() + size + 4, "%dx%d+%d+%d +%d+%d", &w.width, &w.height, &localX,
                        &localY, &w.x, &w.y) == 6)
            widgets.push_back(w);
    }
    return widgets;
}

std::string WindowNamed(const std::string& pattern)
{
    std::string found;
    WaitFor(
        [&] {
            found = Xdotool({"search", "--onlyvisible", "--name", pattern});
            return !found.empty();
        },
        std::chrono::seconds(10));
    return found.substr(0, found.find('\n'));
}

// The bottom row's widget furthest left or right.
Widget BottomRow(std::vector<Widget> widgets, bool rightmost)
{
    std::sort(widgets.begin(), widgets.end(), [rightmost](const Widget& a, const Widget& b) {
        if (a.y != b.y) return a.y > b.y;
        return rightmost ? a.x > b.x : a.x < b.x;
    });
    return widgets.empty() ? Widget{} : widgets.front();
}

void Click(int x, int y)
{
    Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    Xdotool({"click", "1"});
}

} // namespace

SessionManager::SessionManager(const std::string& folder) : folder_(folder)
{
    // The start-up list: one command that writes down the session's address.
    const std::string addressFile = folder_ + "/address";
    WriteBytes(folder_ + "/.xsmstartup",
               "sh -c 'printf %s \"$SESSION_MANAGER\" > " + addressFile + "'\n");
    // xsm finds its start-up list and keeps its files in the home folder. Its authorization
    // goes to the runtime folder when there is one, so it is named: the programs are told it.
    manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"env", "HOME=" + folder_, "SM_SAVE_DIR=" + folder_,
                                 "ICEAUTHORITY=" + authorityFile(), "xsm"});
    WaitFor(
        [&] {
            address_ = ReadBytes(addressFile);
            return !address_.empty() || !manager_->Running();
        },
        std::chrono::seconds(20));
}

SessionManager::~SessionManager() = default;

bool SessionManager::ShutDown()
{
    // Main window: Client List and Session Log above, Checkpoint and Shutdown below. The
    // Shutdown button opens a menu under it whose first entry is "With Checkpoint": press,
    // move onto the entry, release, as with a mouse.
    // Each window is raised first: a window manager may have put another one over it.
    const std::string main = WindowNamed("^xsm: ");
    Xdotool({"windowactivate", "--sync", main});
    const Widget shutdown = BottomRow(WidgetsOf(main), true);
    Xdotool({"mousemove", std::to_string(shutdown.centerX()), std::to_string(shutdown.centerY())});
    Xdotool({"mousedown", "1"});
    Xdotool({"mousemove", std::to_string(shutdown.centerX()),
             std::to_string(shutdown.y + shutdown.height + 10)});
    Xdotool({"mousemove", std::to_string(shutdown.centerX()),
             std::to_string(shutdown.y + shutdown.height + 14)});
    Xdotool({"mouseup", "1"});
    // The dialog: the session's name in the first row's field, then its Shutdown button,
    // the bottom row's first.
    const std::string dialog = WindowNamed("^Shutdown$");
    if (dialog.empty()) return false;
    Xdotool({"windowactivate", "--sync", dialog});
    const std::vector<Widget> widgets = WidgetsOf(dialog);
    const auto field =
        std::min_element(widgets.begin(), widgets.end(), [](const Widget& a, const Widget& b) {
            if (a.y != b.y) return a.y < b.y;
            return a.x > b.x;
        });
    if (field == widgets.end()) return false;
    Click(field->centerX(), field->centerY());
    Xdotool({"type", "e2e"});
    const Widget confirm = BottomRow(widgets, false);
    Click(confirm.centerX(), confirm.centerY());
    return manager_->Wait(std::chrono::seconds(20)) >= 0;
}

} // namespace e2e
