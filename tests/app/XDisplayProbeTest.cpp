#include "XDisplayProbe.h"

#include "SilentXDisplay.h"
#include "SlowXDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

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
    const bool isSilent = XDisplayIsSilent(silent.display(), XDisplayWait{timeout});
    const auto took = std::chrono::steady_clock::now() - start;

    const itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_TRUE(isSilent);
    EXPECT_GE(took, timeout);
    EXPECT_LT(took, timeout + std::chrono::milliseconds(300)) << "the wait started again";
}

// A stopped server whose queue of connections is full refuses the next at once; that is no
// answer either. The wait goes on to its bound and then counts the display as silent.
TEST(XDisplayProbe, AFullQueueIsSilenceWaitedOut)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.display().empty());
    std::vector<int> queued;
    for (int fd; (fd = silent.Connect()) >= 0;) {
        queued.push_back(fd);
        ASSERT_LT(queued.size(), 1000U) << "the queue never filled";
    }
    const std::chrono::milliseconds bound(400);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(XDisplayIsSilent(silent.display(), XDisplayWait{bound}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, bound);
    for (const int fd : queued) close(fd);
}

// A display that answers late is no silent one: the wait goes on to its bound, and tells of
// the silence once, at the notice, when the answer has not come by then.
TEST(XDisplayProbe, ASlowDisplayIsWaitedForAndTheSilenceToldOnce)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* row;
        milliseconds answersAfter;
        int notices;
    };
    for (const Case& c : {
             Case{"answers before the notice", milliseconds(0), 0},
             Case{"answers after the notice", milliseconds(1500), 1},
         }) {
        SCOPED_TRACE(c.row);
        const SlowXDisplay slow(c.answersAfter);
        ASSERT_FALSE(slow.display().empty());
        int notices = 0;
        const XDisplayWait wait{milliseconds(5000), milliseconds(500), [&] { ++notices; }};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(XDisplayIsSilent(slow.display(), wait));
        EXPECT_GE(std::chrono::steady_clock::now() - start, c.answersAfter);
        EXPECT_EQ(notices, c.notices);
    }
}

// The user may end the wait for a display that never answers: it ends at once, as if the
// bound had passed, and leaves the request for the program to act on.
TEST(XDisplayProbe, AnEndRequestEndsTheWaitAndStaysThere)
{
    const SilentXDisplay silent;
    ASSERT_FALSE(silent.display().empty());
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    std::thread request([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const char byte = 1;
        EXPECT_EQ(write(ends[1], &byte, 1), 1);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(XDisplayIsSilent(silent.display(),
                                 XDisplayWait{std::chrono::seconds(20), {}, nullptr, ends[0]}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    request.join();
    pollfd left{ends[0], POLLIN, 0};
    EXPECT_EQ(poll(&left, 1, 0), 1) << "the request was taken away";
    close(ends[0]);
    close(ends[1]);
}

} // namespace
} // namespace calc
