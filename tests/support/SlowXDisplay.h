#pragma once
// A server that holds its first answer for a while, as an X server on a loaded machine or
// behind a slow forwarding does, and answers every later connection at once. Its answer is a
// refusal, so a client that waits long enough hears from the server and then fails in its
// own words.
#include "SilentXDisplay.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

class SlowXDisplay
{
public:
    explicit SlowXDisplay(std::chrono::milliseconds delay)
        : delay_(delay), thread_([this] { Serve(); })
    {
    }
    ~SlowXDisplay()
    {
        stop_ = true;
        thread_.join();
    }
    SlowXDisplay(const SlowXDisplay&) = delete;
    SlowXDisplay& operator=(const SlowXDisplay&) = delete;
    const std::string& display() const { return server_.display(); }

private:
    struct Waiting {
        int fd;
        std::chrono::steady_clock::time_point due;
    };

    void Serve()
    {
        // The setup's failure, in this machine's byte order (the one our clients use): status
        // 0, the reason's length, protocol 11.0, then the reason in 4-byte units.
        const std::string reason = "slow test server"; // 16 bytes: no padding
        std::string refusal = {0, static_cast<char>(reason.size()),     11, 0, 0,
                               0, static_cast<char>(reason.size() / 4), 0};
        refusal += reason;
        std::vector<Waiting> waiting;
        bool first = true;
        while (!stop_) {
            if (server_.WaitForConnection(std::chrono::milliseconds(10))) {
                const int fd = server_.Accept();
                const auto now = std::chrono::steady_clock::now();
                if (fd >= 0) waiting.push_back({fd, first ? now + delay_ : now});
                first = false;
            }
            std::erase_if(waiting, [&](const Waiting& w) {
                if (std::chrono::steady_clock::now() < w.due) return false;
                [[maybe_unused]] const ssize_t written =
                    write(w.fd, refusal.data(), refusal.size());
                close(w.fd);
                return true;
            });
        }
        for (const Waiting& w : waiting) close(w.fd);
    }

    SilentXDisplay server_;
    const std::chrono::milliseconds delay_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
