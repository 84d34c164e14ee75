/*
 * Forks and execs child commands. Run collects a command's standard output through a pipe and
 * reaps it before returning. Process keeps a child running in the background, checks it with
 * non-blocking waitpid, and in its destructor sends SIGTERM, then SIGKILL if it has not ended
 * after 3 s. Both report a child's end as one int: its exit code, or 128 plus the signal number.
 */
#include "Process.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e
{
namespace
{

[[noreturn]] void Exec(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails. _exit ends the forked copy without running the parent's exit
    // handlers.
    _exit(127);
}

} // namespace

Result Run(const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        Exec(args);
    }
    // The parent must close its write end, or read would never see end-of-file and the loop would
    // block.
    close(pipeFds[1]);
    Result result;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) result.output.append(buf, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by SIGTERM (15) gives 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

Process::Process(const std::vector<std::string>& args)
{
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        Exec(args);
    }
}

Process::~Process()
{
    if (Running()) {
        kill(pid_, SIGTERM);
        if (Wait(std::chrono::seconds(3)) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
}

bool Process::Running()
{
    // Once reaped, the pid cannot be waited on again, so the cached status is the only answer.
    if (status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int Process::Wait(std::chrono::milliseconds timeout)
{
    WaitFor([this] { return !Running(); }, timeout);
    return status_;
}

} // namespace e2e
