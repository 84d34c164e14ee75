#pragma once
// One start of the built program from a copy in a folder of its own, so that a window that
// opens and closes saves its placement there and nowhere else. The program gets our
// environment without any display or chosen platform, plus what the test adds, standard
// input from /dev/null and standard output and error into one pipe; the test may close any
// of the three instead.
#include "TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class CalculatorRun
{
public:
    // environment: "NAME=value" entries; closedStreams: 0, 1 or 2.
    explicit CalculatorRun(std::vector<std::string> environment,
                           const std::vector<int>& closedStreams = {})
    {
        const std::string program = folder_ / "calculator";
        std::filesystem::copy_file(CALCULATOR_BINARY, program);
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
            for (const int fd : closedStreams) close(fd);
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                unsetenv(name);
            for (std::string& entry : environment) putenv(entry.data());
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(devNull);
        close(pipeFds[1]);
        outputFd_ = pipeFds[0];
        fcntl(outputFd_, F_SETFL, O_NONBLOCK);
    }
    CalculatorRun(const CalculatorRun&) = delete;
    CalculatorRun& operator=(const CalculatorRun&) = delete;
    ~CalculatorRun()
    {
        if (Wait(std::chrono::milliseconds(0)) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(outputFd_);
    }

    pid_t pid() const { return pid_; }

    // Waits up to timeout for the program to end: its exit status, 128 + the signal that
    // killed it, or -1 while it still runs.
    int Wait(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (exitCode_ < 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (std::chrono::steady_clock::now() >= end)
                break;
            else
                usleep(10'000);
            // A program that says much must not stall on a full pipe.
            Output();
        }
        return exitCode_;
    }

    // What the program wrote to standard output and error until now.
    const std::string& Output()
    {
        char buffer[4096];
        for (ssize_t n; (n = read(outputFd_, buffer, sizeof buffer)) > 0;)
            output_.append(buffer, static_cast<std::size_t>(n));
        return output_;
    }

private:
    TempFolder folder_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
    int outputFd_ = -1;
    std::string output_;
};
