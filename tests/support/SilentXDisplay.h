#pragma once
// A server that takes connections and never answers, as a stopped X server does: a
// listening socket on the display's abstract address that nobody accepts from. Its number
// is found as scripts/x_session.sh finds one for Xvfb: the first from 100 up with no
// server's socket or lock file that it can take.
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SilentXDisplay
{
public:
    SilentXDisplay()
    {
        for (int n = 100; n < 200 && fd_ < 0; ++n) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            address_ = {};
            address_.sun_family = AF_UNIX;
            std::memcpy(address_.sun_path + 1, path.data(), path.size());
            length_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (access(path.c_str(), F_OK) != 0 && access(lock.c_str(), F_OK) != 0 &&
                bind(fd, reinterpret_cast<const sockaddr*>(&address_), length_) == 0 &&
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
    SilentXDisplay(const SilentXDisplay&) = delete;
    SilentXDisplay& operator=(const SilentXDisplay&) = delete;
    const std::string& display() const { return display_; }
    // Whether a client connected (and waits in the queue) within timeout.
    bool WaitForConnection(std::chrono::milliseconds timeout) const
    {
        pollfd queued{fd_, POLLIN, 0};
        return poll(&queued, 1, static_cast<int>(timeout.count())) == 1;
    }

    // A client's end of a new connection, waiting in the queue; -1 once the queue is full.
    int Connect() const
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address_), length_) == 0) return fd;
        close(fd);
        return -1;
    }

    // The connection that waits first in the queue; -1 when none does.
    int Accept() { return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); }

private:
    int fd_ = -1;
    std::string display_;
    sockaddr_un address_{};
    socklen_t length_ = 0;
};
