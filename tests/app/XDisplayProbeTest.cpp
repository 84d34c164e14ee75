#include "XDisplayProbe.h"

#include "SilentXDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <sys/time.h>

namespace calc
{
namespace
{

void IgnoreTick(int) {}

// A signal breaks into any wait for a descriptor; the probe must not take the broken wait
// for an answer nor end its wait early. A timer here rings every 50 ms while it waits.
TEST(XDisplayProbe, SignalsDuringTheWaitNeitherCountAsAnAnswerNorShortenIt)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.display().empty());
    struct sigaction tick {
    };
    tick.sa_handler = IgnoreTick;
    sigemptyset(&tick.sa_mask);
    struct sigaction previous {
    };
    sigaction(SIGALRM, &tick, &previous);
    const itimerval every50ms{{0, 50'000}, {0, 50'000}};
    setitimer(ITIMER_REAL, &every50ms, nullptr);

    const std::chrono::milliseconds timeout(400);
    const auto start = std::chrono::steady_clock::now();
    const bool isSilent = XDisplayIsSilent(silent.display(), timeout);
    const auto took = std::chrono::steady_clock::now() - start;

    const itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_TRUE(isSilent);
    EXPECT_GE(took, timeout);
    EXPECT_LT(took, timeout + std::chrono::milliseconds(300)) << "the wait started again";
}

} // namespace
} // namespace calc
