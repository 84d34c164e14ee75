#include "AccessibilityBus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace e2e
{

namespace
{

struct ProcessStat {
    pid_t pid = -1;
    pid_t parent = -1;
    std::string name;
};

// Every process's number, parent and name, from /proc/PID/stat ("PID (NAME) STATE PPID").
std::vector<ProcessStat> Processes()
{
    std::vector<ProcessStat> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string file = entry.path().filename().string();
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        ProcessStat p;
        p.pid = std::stoi(file);
        p.name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        rest >> state >> p.parent;
        all.push_back(p);
    }
    return all;
}

} // namespace

pid_t AccessibilityBusDaemon()
{
    // The launcher is whoever owns the bus's name: the one this program started, as a rule,
    // but the session bus may have started one of its own for a program that asked first.
    const std::string reply =
        Run({"dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
             "string:org.a11y.Bus"})
            .output;
    const auto number = reply.find("uint32 ");
    if (number == std::string::npos) return -1;
    const pid_t launcher = std::atoi(reply.c_str() + number + 7);
    for (const ProcessStat& child : Processes())
        if (child.parent == launcher && child.name.starts_with("dbus-")) return child.pid;
    return -1;
}

StoppedProcess::StoppedProcess(pid_t pid) : pid_(pid)
{
    kill(pid_, SIGSTOP);
}

StoppedProcess::~StoppedProcess()
{
    kill(pid_, SIGCONT);
}

void StartAccessibilityBus(std::unique_ptr<ChildProcess>& launcher)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // Qt registers with the accessibility bus only when asked to or when a reader runs.
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    launcher = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
    // Asking the bus's name before the launcher owns it would make the session bus start a
    // launcher of its own, and the one that loses the name quits: wait for ours to own it.
    ASSERT_TRUE(WaitFor(
        [] {
            return Run({"dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        "string:org.a11y.Bus"})
                       .output.find("boolean true") != std::string::npos;
        },
        std::chrono::seconds(20)))
        << "the accessibility bus launcher did not start";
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
