// The built program started where the toolkit cannot open a window: it must say why, in
// one line when there is no display at all and in the toolkit's own words otherwise.
#include "CalculatorRun.h"
#include "SilentXDisplay.h"
#include "StartupMessages.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct Outcome {
    int exitCode = -1;
    std::string output; // standard error and output together
};

Outcome RunCalculator(const std::vector<std::string>& environment)
{
    CalculatorRun run(environment);
    const int exitCode = run.Wait(std::chrono::seconds(60));
    return {exitCode, run.Output()};
}

long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

TEST(StartupErrors, WithoutAnyDisplayOneLineNamesXvfbRun)
{
    struct Case {
        const char* row;
        std::vector<std::string> environment;
    };
    const TempFolder runtimeFolder;
    for (const Case& c : {
             Case{"nothing set", {}},
             Case{"X chosen, no X display", {"QT_QPA_PLATFORM=xcb"}},
             // An empty runtime folder: the Wayland library looks there for its default display.
             Case{"Wayland chosen, no Wayland display",
                  {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + runtimeFolder.path().string()}},
         }) {
        SCOPED_TRACE(c.row);
        const Outcome r = RunCalculator(c.environment);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find("xvfb-run"), std::string::npos) << r.output;
    }
}

TEST(StartupErrors, OtherFailuresShowTheToolkitsOwnFirstLines)
{
    struct Case {
        const char* row;
        const char* environment;
        const char* toolkitSays;
    };
    for (const Case& c : {
             Case{"unknown platform", "QT_QPA_PLATFORM=bogus", "platform plugin \"bogus\""},
             // No X server listens on this display number.
             Case{"X display that is not there", "DISPLAY=:32123", "could not connect to display"},
         }) {
        SCOPED_TRACE(c.row);
        const Outcome r = RunCalculator({c.environment});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.toolkitSays), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("xvfb-run"), std::string::npos) << r.output;
        EXPECT_GE(Lines(r.output), 2) << "the toolkit's reason and its verdict";
        EXPECT_LE(Lines(r.output), calc::kMaxFailureLines) << r.output;
    }
}

// The time is taken from the program's connection on: what comes before (loading the
// program and its libraries) is the machine's, and under load takes seconds of its own. The
// bound tells a wait of about a second from the toolkit's own, which never ends; it leaves
// room for a loaded machine and the sanitizers' exit (2.3 s seen at a load of 60).
TEST(StartupErrors, XDisplayThatDoesNotAnswerIsNamedInOneLineWithinSeconds)
{
    for (const char* platform : {"", "QT_QPA_PLATFORM=xcb"}) {
        SCOPED_TRACE(platform);
        // A server of its own each time: a connection left in the queue would answer the
        // next wait for one at once.
        const SilentXDisplay silent;
        ASSERT_FALSE(silent.display().empty());
        std::vector<std::string> environment{"DISPLAY=" + silent.display()};
        if (*platform) environment.push_back(platform);
        CalculatorRun run(environment);
        ASSERT_TRUE(silent.WaitForConnection(std::chrono::seconds(30))) << run.Output();
        const auto connected = std::chrono::steady_clock::now();
        const int exitCode = run.Wait(std::chrono::seconds(10));
        const auto took = std::chrono::steady_clock::now() - connected;
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(Lines(run.Output()), 1) << run.Output();
        EXPECT_NE(run.Output().find("X display " + silent.display() + " does not answer"),
                  std::string::npos)
            << run.Output();
        EXPECT_LT(took, std::chrono::seconds(5));
    }
}

// A signal during the wait must neither end it early, which read the silence as an answer
// and left the toolkit waiting on the server for ever, nor be lost: the start ends at the
// wait's second as without the signal, and a start that falls back to another platform
// opens its window and then closes it on that signal.
TEST(StartupErrors, SigtermDuringTheXWaitEndsTheStartAtItsSecond)
{
    struct Case {
        const char* row;
        const char* platform;
        int exitCode;
        bool namesTheDisplay;
        std::chrono::milliseconds endsWithin; // of the wait's start
    };
    using std::chrono::milliseconds;
    const std::vector<Case> cases = {
        // The wait's second, and the exit on top (2 s seen under the sanitizers at a load
        // of 60).
        {"nothing to fall back on", "QT_QPA_PLATFORM=xcb", 1, true, milliseconds(4000)},
        // The toolkit's own start and the window's close come on top of the second, and a
        // loaded machine stretches them (2.8 s at a load of 60 on eight cores, under the
        // sanitizers); the row above bounds the wait itself.
        {"a platform to fall back on", "QT_QPA_PLATFORM=xcb;offscreen", 0, false,
         milliseconds(5000)},
    };
    // Side by side, each on a server of its own, so that the suite waits the second once.
    std::vector<std::unique_ptr<SilentXDisplay>> servers;
    std::vector<std::unique_ptr<CalculatorRun>> runs;
    for (const Case& c : cases) {
        servers.push_back(std::make_unique<SilentXDisplay>());
        ASSERT_FALSE(servers.back()->display().empty());
        runs.push_back(std::make_unique<CalculatorRun>(
            std::vector<std::string>{"DISPLAY=" + servers.back()->display(), c.platform}));
    }
    // The wait starts when the program connects; the signal comes well into it.
    for (const auto& server : servers)
        ASSERT_TRUE(server->WaitForConnection(std::chrono::seconds(30)));
    const auto waitStarted = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(waitStarted + milliseconds(200));
    for (const auto& run : runs) kill(run->pid(), SIGTERM);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        const int exitCode = runs[i]->Wait(std::chrono::seconds(5));
        EXPECT_LT(std::chrono::steady_clock::now() - waitStarted, cases[i].endsWithin);
        EXPECT_EQ(exitCode, cases[i].exitCode) << runs[i]->Output();
        const std::string line = "X display " + servers[i]->display() + " does not answer";
        EXPECT_EQ(runs[i]->Output().find(line) != std::string::npos, cases[i].namesTheDisplay)
            << runs[i]->Output();
    }
}

} // namespace
