// The built program started where the toolkit cannot open a window: it must say why, in
// one line when there is no display at all and in the toolkit's own words otherwise.
#include "StartupMessages.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace
{

struct Outcome {
    int exitCode = -1;
    std::string output; // standard error and output together
};

Outcome RunCalculator(const std::string& environment)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                environment + " " CALCULATOR_BINARY " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

TEST(StartupErrors, WithoutAnyDisplayOneLineNamesXvfbRun)
{
    struct Case {
        const char* row;
        std::string environment;
    };
    const TempFolder runtimeFolder;
    for (const Case& c : {
             Case{"nothing set", ""},
             Case{"X chosen, no X display", "QT_QPA_PLATFORM=xcb"},
             // An empty runtime folder: the Wayland library looks there for its default display.
             Case{"Wayland chosen, no Wayland display",
                  "QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=" + runtimeFolder.path().string()},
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
        const Outcome r = RunCalculator(c.environment);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.toolkitSays), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("xvfb-run"), std::string::npos) << r.output;
        EXPECT_GE(Lines(r.output), 2) << "the toolkit's reason and its verdict";
        EXPECT_LE(Lines(r.output), calc::kMaxFailureLines) << r.output;
    }
}

} // namespace
