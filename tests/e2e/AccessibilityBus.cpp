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
    const std::vector<ProcessStat> all = Processes();
    for (const ProcessStat& launcher : all) {
        // The kernel keeps 15 characters of a name.
        if (launcher.parent != getpid() || launcher.name != "at-spi-bus-laun") continue;
        for (const ProcessStat& child : all)
            if (child.parent == launcher.pid && child.name.starts_with("dbus-")) return child.pid;
    }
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
