#pragma once
// The notifications that programs show on the accessibility bus, as a screen reader hears
// them, recorded from before the program starts until the log goes.
#include "ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e
{

class NotificationLog
{
public:
    // Starts listening and waits until the listener is registered.
    explicit NotificationLog(const std::string& folder);
    ~NotificationLog();

    // What a reader heard of the notifications one process has shown so far, in order.
    std::vector<std::string> From(pid_t pid) const;
    // What a reader's braille line showed of them.
    std::vector<std::string> BrailledFrom(pid_t pid) const;

private:
    std::vector<std::string> Field(pid_t pid, int field) const;

    std::string file_;
    std::unique_ptr<ChildProcess> listener_;
};

} // namespace e2e
