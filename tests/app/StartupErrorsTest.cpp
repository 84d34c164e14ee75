// The built program started where the toolkit cannot open a window: it must say why, in
// one line when there is no display at all and in the toolkit's own words otherwise.
#include "CalculatorRun.h"
#include "SilentXDisplay.h"
#include "SlowXDisplay.h"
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

// A display that is slow to answer (a loaded machine, a forwarded display) gets its chance:
// the program says that it waits, and the toolkit's own connection follows once the display
// answered. This server answers with a refusal, so the toolkit then fails in its own words.
TEST(StartupErrors, SlowXDisplayIsWaitedForAndTheWaitTold)
{
    using std::chrono::milliseconds;
    std::vector<std::unique_ptr<SlowXDisplay>> servers;
    std::vector<std::unique_ptr<CalculatorRun>> runs;
    const std::vector<milliseconds> delays = {milliseconds(1500), milliseconds(3000)};
    const auto started = std::chrono::steady_clock::now();
    for (const milliseconds delay : delays) {
        servers.push_back(std::make_unique<SlowXDisplay>(delay));
        ASSERT_FALSE(servers.back()->display().empty());
        runs.push_back(std::make_unique<CalculatorRun>(
            std::vector<std::string>{"DISPLAY=" + servers.back()->display()}));
    }
    for (std::size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE(delays[i].count());
        EXPECT_EQ(runs[i]->Wait(std::chrono::seconds(30)), 1);
        EXPECT_GE(std::chrono::steady_clock::now() - started, delays[i]);
        const std::string& output = runs[i]->Output();
        const std::string display = servers[i]->display();
        EXPECT_NE(output.find("X display " + display + " has not answered yet"), std::string::npos)
            << output;
        EXPECT_EQ(output.find("does not answer"), std::string::npos) << output;
        EXPECT_NE(output.find("could not connect to display"), std::string::npos) << output;
    }
}

// A display that never answers: where nothing else could show the window, the program says
// within seconds that it waits, and each ending signal ends the wait at once, naming the
// display. A start that can fall back on another platform waits a second at most, without a
// word, and a signal then closes the window it opens there: the signal is not lost.
TEST(StartupErrors, EveryEndingSignalEndsTheWaitForASilentXDisplay)
{
    struct Case {
        const char* row;
        int signal;
        const char* platform;
        int exitCode;
        bool waits; // tells of its wait and names the display at the end
    };
    const std::vector<Case> cases = {
        {"SIGTERM", SIGTERM, "QT_QPA_PLATFORM=xcb", 1, true},
        {"SIGHUP", SIGHUP, "", 1, true},
        {"SIGINT", SIGINT, "QT_QPA_PLATFORM=xcb", 1, true},
        {"SIGTERM, a platform to fall back on", SIGTERM, "QT_QPA_PLATFORM=xcb;offscreen", 0, false},
    };
    // Side by side, each on a server of its own.
    std::vector<std::unique_ptr<SilentXDisplay>> servers;
    std::vector<std::unique_ptr<CalculatorRun>> runs;
    for (const Case& c : cases) {
        servers.push_back(std::make_unique<SilentXDisplay>());
        ASSERT_FALSE(servers.back()->display().empty());
        std::vector<std::string> environment{"DISPLAY=" + servers.back()->display()};
        if (*c.platform) environment.push_back(c.platform);
        runs.push_back(std::make_unique<CalculatorRun>(environment));
    }
    for (const auto& server : servers)
        ASSERT_TRUE(server->WaitForConnection(std::chrono::seconds(30)));
    const auto connected = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(connected + std::chrono::milliseconds(200));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        const std::string waiting = "X display " + servers[i]->display() + " has not answered yet";
        if (cases[i].waits) {
            // The notice comes a second into the wait; a loaded machine adds its own seconds.
            EXPECT_TRUE(
                WaitFor([&] { return runs[i]->Output().find(waiting) != std::string::npos; },
                        std::chrono::seconds(15)))
                << runs[i]->Output();
            EXPECT_EQ(runs[i]->Wait(std::chrono::milliseconds(0)), -1) << "it gave up already";
        }
        kill(runs[i]->pid(), cases[i].signal);
    }
    const auto signalled = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        EXPECT_EQ(runs[i]->Wait(std::chrono::seconds(10)), cases[i].exitCode) << runs[i]->Output();
        // Far from the wait's bound: the exit and, with a fallback, a window's start and
        // close on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(8));
        const std::string& output = runs[i]->Output();
        const std::string display = servers[i]->display();
        EXPECT_EQ(output.find(display + " does not answer") != std::string::npos, cases[i].waits)
            << output;
        EXPECT_EQ(output.find(display + " has not answered yet") != std::string::npos,
                  cases[i].waits)
            << output;
    }
}

} // namespace
