// The built program started on an X display that takes the connection and never answers,
// left alone for the whole of its wait.
#include "CalculatorRun.h"
#include "PlatformChoice.h"
#include "SilentXDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace
{

// Left alone, the wait gives up at its bound with a clear line, after the one that said it
// waits: the toolkit's own wait would never end. The time is taken from the program's
// connection on, and the bound leaves room for a loaded machine and the sanitizers' exit.
TEST(FrozenXDisplay, TheWaitGivesUpAtItsBoundInOneMoreLine)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.display().empty());
    CalculatorRun run({"DISPLAY=" + silent.display()});
    ASSERT_TRUE(silent.WaitForConnection(std::chrono::seconds(30))) << run.Output();
    const auto connected = std::chrono::steady_clock::now();
    const int exitCode = run.Wait(calc::kXDisplayBound + std::chrono::seconds(10));
    const auto took = std::chrono::steady_clock::now() - connected;
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(std::count(run.Output().begin(), run.Output().end(), '\n'), 2) << run.Output();
    EXPECT_NE(run.Output().find("X display " + silent.display() + " has not answered yet"),
              std::string::npos)
        << run.Output();
    EXPECT_NE(run.Output().find("X display " + silent.display() + " does not answer"),
              std::string::npos)
        << run.Output();
    EXPECT_GE(took, calc::kXDisplayBound - std::chrono::seconds(1));
    EXPECT_LT(took, calc::kXDisplayBound + std::chrono::seconds(5));
}

} // namespace
