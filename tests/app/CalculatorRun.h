#pragma once
// One start of the built program from a copy in a folder of its own, so that a window that
// opens and closes saves its placement there and nowhere else. The program gets our
// environment without any display or chosen platform, plus what the test adds, standard
// input from /dev/null and standard output and error into one pipe; the test may close any
// of the three instead.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct CalculatorStart {
    std::vector<std::string> environment; // "NAME=value" entries
    std::vector<int> closedStreams;       // 0, 1 or 2
    // Where in the run's folder the copy lies ("calculator" inside it); empty: the folder.
    std::string programFolder;
    // The folder the program starts in, within the run's folder; empty: ours.
    std::string workingFolder;
};

class CalculatorRun
{
public:
    explicit CalculatorRun(const CalculatorStart& start) : child_(Setup(folder_, start)) {}
    explicit CalculatorRun(std::vector<std::string> environment,
                           const std::vector<int>& closedStreams = {})
        : CalculatorRun(CalculatorStart{std::move(environment), closedStreams, {}, {}})
    {
    }

    const TempFolder& folder() const { return folder_; }
    pid_t pid() const { return child_.pid(); }

    // Waits up to timeout for the program to end: its exit status, 128 + the signal that
    // killed it, or -1 while it still runs.
    int Wait(std::chrono::milliseconds timeout) { return child_.Wait(timeout); }

    // Waits up to timeout until the program handles SIGTERM itself, which a loaded machine
    // may take seconds to reach: a SIGTERM before that ends it unsaved, by the default action.
    // False when it ended first.
    bool WaitUntilItHandlesSigterm(std::chrono::milliseconds timeout)
    {
        bool handles = false;
        WaitFor(
            [&] {
                handles = child_.Running() && CatchesSignal(pid(), SIGTERM);
                return handles || !child_.Running();
            },
            timeout);
        return handles;
    }

    // What the program wrote to standard output and error until now.
    const std::string& Output() { return child_.Output(); }

private:
    static ChildSetup Setup(const TempFolder& folder, const CalculatorStart& start)
    {
        const std::filesystem::path programFolder = folder.path() / start.programFolder;
        std::filesystem::create_directories(programFolder);
        const std::string program = programFolder / "calculator";
        std::filesystem::copy_file(CALCULATOR_BINARY, program);
        ChildSetup setup;
        setup.args = {program};
        setup.environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        setup.environment.insert(setup.environment.end(), start.environment.begin(),
                                 start.environment.end());
        setup.output = Stream::Captured;
        setup.errors = Stream::Captured;
        for (const int fd : start.closedStreams) {
            (fd == 0 ? setup.input : fd == 1 ? setup.output : setup.errors) = Stream::Closed;
        }
        if (!start.workingFolder.empty()) {
            setup.workingFolder = folder / start.workingFolder;
            std::filesystem::create_directories(setup.workingFolder);
        }
        setup.stopSignal = SIGKILL;
        return setup;
    }

    TempFolder folder_;
    ChildProcess child_;
};

using CalculatorRuns = std::vector<std::unique_ptr<CalculatorRun>>;

// One program for each case, started side by side so that a suite waits its seconds once,
// and waited for until each handles SIGTERM itself; one that ends first or never gets there
// fails the test under its case's row. startOf gives a case's start.
template <class Case, class StartOf>
CalculatorRuns StartUntilEachHandlesSigterm(const std::vector<Case>& cases, StartOf startOf)
{
    CalculatorRuns runs;
    for (const Case& c : cases) runs.push_back(std::make_unique<CalculatorRun>(startOf(c)));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(runs[i]->WaitUntilItHandlesSigterm(std::chrono::seconds(30)))
            << cases[i].row << ": " << runs[i]->Output();
    }
    return runs;
}
