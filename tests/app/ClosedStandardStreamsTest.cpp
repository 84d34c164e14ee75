// The built program started with standard streams closed, as some launchers and service
// managers start programs: whatever descriptor the program opens next takes a closed one's
// number, and what the toolkit prints to standard error must not land in it. The toolkit
// warns there when XDG_RUNTIME_DIR is empty; the window must stay open all the same and
// close on SIGTERM as always.
#include "CalculatorRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace
{

TEST(ClosedStandardStreams, WindowStaysOpenUntilSigterm)
{
    struct Case {
        const char* row;
        std::vector<int> closed;
    };
    const std::vector<Case> cases = {
        {"none closed", {}},
        {"standard input", {0}},
        {"standard output", {1}},
        {"standard error", {2}},
        {"standard input and standard error", {0, 2}},
        {"all three", {0, 1, 2}},
    };
    // Each program first gets as far as handling SIGTERM; then the window has a second and a
    // half to close itself.
    const CalculatorRuns runs = StartUntilEachHandlesSigterm(cases, [](const Case& c) {
        return CalculatorStart{{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR="}, c.closed, {}, {}};
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        const bool running = runs[i]->Wait(std::chrono::milliseconds(0)) < 0;
        EXPECT_TRUE(running) << "the window closed itself";
        if (running) kill(runs[i]->pid(), SIGTERM);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        EXPECT_EQ(runs[i]->Wait(std::chrono::seconds(10)), 0);
    }
    EXPECT_NE(runs[0]->Output().find("XDG_RUNTIME_DIR"), std::string::npos)
        << "the toolkit printed nothing, so the closed streams showed nothing: "
        << runs[0]->Output();
}

} // namespace
