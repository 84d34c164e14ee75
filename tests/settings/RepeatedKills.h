#pragma once
// Kills a repeating save at a random moment, for the suites that check what a kill leaves.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Runs step over and over in a child process and kills the child at a random moment after
// the first step has finished, so the kill lands in some later step.
inline void KillWhileRepeating(const std::function<void()>& step, useconds_t maxDelay)
{
    static std::mt19937 random(std::random_device{}());
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(progress[0]);
        for (bool first = true;; first = false) {
            try {
                step();
            } catch (...) {
                _exit(2);
            }
            const char done = 1;
            if (first && write(progress[1], &done, 1) != 1) _exit(3);
        }
    }
    close(progress[1]);
    char done = 0;
    ASSERT_EQ(read(progress[0], &done, 1), 1);
    usleep(std::uniform_int_distribution<useconds_t>(0, maxDelay)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(progress[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child failed early";
}
