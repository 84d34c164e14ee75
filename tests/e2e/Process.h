#pragma once
// Starting and watching the programs of an end-to-end run: the X server, the window
// manager, the calculator and the command-line tools that drive them.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e
{

struct Result {
    int exitCode = -1;
    std::string output; // standard output
};

// Runs a command to completion; its standard error goes to ours.
Result Run(const std::vector<std::string>& args);

class Process
{
public:
    explicit Process(const std::vector<std::string>& args);
    ~Process(); // terminates and reaps the process if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // Waits up to timeout for the process to end; its exit code, or -1 if it still runs.
    int Wait(std::chrono::milliseconds timeout);
    bool Running();

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Polls until done() is true or the timeout passes.
template <class Done> bool WaitFor(Done done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        struct timespec pause {
            0, 20'000'000
        };
        nanosleep(&pause, nullptr);
    }
    return true;
}

} // namespace e2e
