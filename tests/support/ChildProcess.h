#pragma once
// Starting a program from a test and watching it: the one way the suites run a child, from the
// command-line tools of an end-to-end run to the built calculator and the killed-save probe.
// The child gets our environment with the changes asked for, each standard stream inherited,
// on /dev/null, captured or closed, and optionally a working folder of its own.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

enum class Stream {
    Inherited, // ours
    Null,      // /dev/null
    Captured,  // into the pipe that Output() reads; output and errors share it
    Closed,    // no descriptor at all, as some launchers start programs
};

struct ChildSetup {
    std::vector<std::string> args; // the program, found through PATH, then its arguments
    // "NAME=value" sets a variable, a bare "NAME" removes it; applied in order.
    std::vector<std::string> environment;
    Stream input = Stream::Null;
    Stream output = Stream::Null;
    Stream errors = Stream::Inherited;
    std::string workingFolder; // empty: ours
    // Sent when the test lets go of a child that still runs; SIGKILL follows after 3 s.
    int stopSignal = SIGTERM;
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

// Whether the process has a handler of its own for the signal now (its line "SigCgt" in
// /proc). A signal sent before that would end it by the default action, so a test that means
// a handled ending waits for this first: a loaded machine may take seconds to get there.
inline bool CatchesSignal(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
        return (caught >> (signal - 1)) & 1U;
    }
    return false;
}

class ChildProcess
{
public:
    explicit ChildProcess(ChildSetup setup) : stopSignal_(setup.stopSignal)
    {
        // Everything the child needs is made here: between fork and exec a threaded
        // program may only make async-signal-safe calls, and allocating or changing the
        // environment there can hang on a lock another thread held at the fork.
        std::vector<std::string> environment = Environment(setup.environment);
        const std::string program = ProgramPath(setup.args.at(0), environment);
        std::vector<char*> argv;
        for (std::string& arg : setup.args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const Stream streams[] = {setup.input, setup.output, setup.errors};
        int pipeFds[2] = {-1, -1};
        const bool captures = setup.output == Stream::Captured || setup.errors == Stream::Captured;
        if (captures && pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull < 0) throw std::runtime_error("/dev/null");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            for (int fd = 0; fd < 3; ++fd) {
                if (streams[fd] == Stream::Null) dup2(devNull, fd);
                if (streams[fd] == Stream::Captured) dup2(pipeFds[1], fd);
            }
            for (int fd = 0; fd < 3; ++fd) {
                if (streams[fd] == Stream::Closed) close(fd);
            }
            if (!setup.workingFolder.empty() && chdir(setup.workingFolder.c_str()) != 0) _exit(126);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(devNull);
        if (captures) {
            close(pipeFds[1]);
            outputFd_ = pipeFds[0];
            fcntl(outputFd_, F_SETFL, O_NONBLOCK);
        }
        exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    // The setup most children want: nothing in, nothing out, errors to ours.
    explicit ChildProcess(std::vector<std::string> args) : ChildProcess(Setup(std::move(args))) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        if (Running()) {
            kill(pid_, stopSignal_);
            if (stopSignal_ == SIGKILL || Wait(std::chrono::seconds(3)) < 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (outputFd_ >= 0) close(outputFd_);
        if (exitFd_ >= 0) close(exitFd_);
    }

    pid_t pid() const { return pid_; }

    // Waits up to timeout for the child to end: its exit status, 128 + the signal that
    // killed it, or -1 while it still runs.
    int Wait(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Running()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            // Wakes at the child's end or its output, whichever comes first; a child that
            // says much must not stall on a full pipe.
            struct pollfd watched[2] = {{exitFd_, POLLIN, 0}, {outputFd_, POLLIN, 0}};
            const int wait =
                exitFd_ < 0 ? 10 : static_cast<int>(std::min<long long>(left.count(), 1000));
            poll(watched, 2, wait);
            Output();
        }
        Output();
        return status_;
    }

    bool Running()
    {
        if (status_ >= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }

    // What the child wrote to its captured streams until now.
    const std::string& Output()
    {
        char buffer[4096];
        ssize_t n = 0;
        while (outputFd_ >= 0 && (n = read(outputFd_, buffer, sizeof buffer)) > 0)
            output_.append(buffer, static_cast<std::size_t>(n));
        // Every writer has closed it: nothing more can come, and a poll on it would not wait.
        if (n == 0 && outputFd_ >= 0) {
            close(outputFd_);
            outputFd_ = -1;
        }
        return output_;
    }

private:
    static ChildSetup Setup(std::vector<std::string> args)
    {
        ChildSetup setup;
        setup.args = std::move(args);
        return setup;
    }

    // Our environment with the changes applied in order.
    static std::vector<std::string> Environment(const std::vector<std::string>& changes)
    {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
        for (const std::string& change : changes) {
            const std::string prefix = change.substr(0, change.find('=')) + "=";
            std::erase_if(entries, [&](const std::string& e) { return e.starts_with(prefix); });
            if (change.find('=') != std::string::npos) entries.push_back(change);
        }
        return entries;
    }

    // The program as execvp finds it, through the child's PATH: a name with a slash is
    // taken as it is, and one found nowhere too, so that exec fails and the child ends
    // with 127.
    static std::string ProgramPath(const std::string& program,
                                   const std::vector<std::string>& environment)
    {
        if (program.find('/') != std::string::npos) return program;
        std::string path = "/bin:/usr/bin"; // execvp's own default
        for (const std::string& entry : environment) {
            if (entry.starts_with("PATH=")) path = entry.substr(5);
        }
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find(':', start), path.size());
            const std::string folder = path.substr(start, end - start);
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
            struct stat info {
            };
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
            start = end + 1;
        }
        return program;
    }

    pid_t pid_ = -1;
    int status_ = -1;
    int stopSignal_;
    int outputFd_ = -1;
    int exitFd_ = -1; // readable once the child has ended; -1 where the kernel has no pidfd
    std::string output_;
};

struct Result {
    int exitCode = -1;  // as ChildProcess::Wait gives it
    std::string output; // what the captured streams said
};

// Runs a child to its end.
inline Result Run(ChildSetup setup)
{
    ChildProcess child(std::move(setup));
    Result result;
    result.exitCode = child.Wait(std::chrono::hours(24));
    result.output = child.Output();
    return result;
}

// A command-line tool run to its end: its standard output captured, its errors to ours.
inline Result Run(std::vector<std::string> args)
{
    ChildSetup setup;
    setup.args = std::move(args);
    setup.input = Stream::Inherited;
    setup.output = Stream::Captured;
    return Run(std::move(setup));
}
