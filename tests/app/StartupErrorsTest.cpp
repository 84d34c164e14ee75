// The built program started where the toolkit cannot open a window: it must say why, in
// one line when there is no display at all and in the toolkit's own words otherwise.
#include "StartupMessages.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A server that takes connections and never answers, as a stopped X server does: a
// listening socket on the display's abstract address that nobody accepts from.
class SilentXDisplay
{
public:
    SilentXDisplay()
    {
        for (int n = 32200; n < 32300 && fd_ < 0; ++n) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (access(path.c_str(), F_OK) != 0 &&
                bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                listen(fd, 4) == 0) {
                fd_ = fd;
                display_ = ":" + std::to_string(n);
            } else {
                close(fd);
            }
        }
    }
    ~SilentXDisplay()
    {
        if (fd_ >= 0) close(fd_);
    }
    const std::string& display() const { return display_; }

private:
    int fd_ = -1;
    std::string display_;
};

TEST(StartupErrors, XDisplayThatDoesNotAnswerIsNamedInOneLineWithinSeconds)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.display().empty());
    for (const char* platform : {"", "QT_QPA_PLATFORM=xcb"}) {
        SCOPED_TRACE(platform);
        const auto start = std::chrono::steady_clock::now();
        const Outcome r = RunCalculator("DISPLAY=" + silent.display() + " " + platform);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find("X display " + silent.display() + " does not answer"),
                  std::string::npos)
            << r.output;
        EXPECT_LT(took, std::chrono::seconds(3));
    }
}

} // namespace
