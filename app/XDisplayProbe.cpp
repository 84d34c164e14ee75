#include "XDisplayProbe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace calc
{
namespace
{

// The display number of a local display (":0", "unix:0", ":0.1"); nullopt for a display on
// another host or one written in a form this check does not know.
std::optional<std::string> LocalDisplayNumber(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return std::nullopt;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return number;
}

class Socket
{
public:
    Socket() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

enum class Connection { Made, QueueFull, None };

// Connects to the server's socket: the abstract one first, as the X library does, then the
// file. QueueFull when the server takes no more connections now (one that accepts none,
// as a stopped server, fills its queue), None when neither socket is there.
Connection Connect(const Socket& socket, const std::string& number)
{
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof address.sun_path) return Connection::None;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        // A local stream socket connects at once or fails.
        if (connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
            errno == EINPROGRESS)
            return Connection::Made;
        if (errno == EAGAIN) return Connection::QueueFull;
    }
    return Connection::None;
}

// How often a full queue is asked again.
constexpr std::chrono::milliseconds kQueueRetry{50};

enum class Waited { Ready, Deadline, EndRequested, Error };

// Waits for events on the socket until the deadline, or until the user asks to end. A
// signal that breaks into the wait does not end it: the wait goes on for the time that is
// left (the signal is not lost, its handler has run).
Waited PollUntil(int fd, short events, int endRequested,
                 std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now()),
                                   std::chrono::milliseconds(0));
        std::array<pollfd, 2> ready{{{fd, events, 0}, {endRequested, POLLIN, 0}}};
        const int result =
            poll(ready.data(), endRequested >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return Waited::Error;
        if (ready[1].revents != 0) return Waited::EndRequested;
        if (ready[0].revents != 0) return Waited::Ready;
        if (result == 0) return Waited::Deadline;
    }
}

} // namespace

bool XDisplayIsSilent(const std::string& display, const XDisplayWait& wait)
{
    const std::optional<std::string> number = LocalDisplayNumber(display);
    if (!number) return false;
    const Socket socket;
    if (socket.fd() < 0) return false;
    Connection connection = Connect(socket, *number);
    if (connection == Connection::None) return false;
    // The opening of the X protocol's greeting: this machine's byte order, protocol 11.0
    // and no authorization. Any server answers it, with its setup or with a refusal.
    const std::array<unsigned char, 12> greeting = {
        __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 'l' : 'B', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + wait.bound;
    const auto notice = std::min(start + wait.notice, deadline);
    bool greeted = false;
    for (bool noticed = false;;) {
        const bool noticeDue = !noticed && wait.stillSilent && wait.notice < wait.bound;
        const auto until = noticeDue ? notice : deadline;
        // A full queue is no answer: the connection is asked for again a little later, and
        // meanwhile only the user's request to end is waited for.
        const bool queueFull = connection == Connection::QueueFull;
        const auto retry = std::chrono::steady_clock::now() + kQueueRetry;
        const Waited waited =
            PollUntil(queueFull ? -1 : socket.fd(), greeted ? POLLIN : POLLOUT, wait.endRequested,
                      queueFull ? std::min(until, retry) : until);
        if (waited == Waited::EndRequested) return true;
        if (waited == Waited::Error) return false;
        if (waited == Waited::Deadline && queueFull && retry < until) {
            connection = Connect(socket, *number);
            if (connection == Connection::None) return false;
            continue;
        }
        if (waited == Waited::Deadline) {
            if (!noticeDue) return true;
            noticed = true;
            wait.stillSilent();
            continue;
        }
        if (greeted) return false; // the answer came
        // A server that closed the connection already must not end the program by SIGPIPE.
        if (send(socket.fd(), greeting.data(), greeting.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(greeting.size()))
            return false;
        greeted = true;
    }
}

} // namespace calc
