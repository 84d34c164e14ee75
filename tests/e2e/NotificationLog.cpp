#include "NotificationLog.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace e2e
{

NotificationLog::NotificationLog(const std::string& folder) : file_(folder + "/notifications")
{
    listener_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-B", LISTEN_ACCESSIBLE_SCRIPT, file_});
    EXPECT_TRUE(
        WaitFor([&] { return ReadBytes(file_).starts_with("ready\n"); }, std::chrono::seconds(20)))
        << "the notification listener did not start";
}

NotificationLog::~NotificationLog() = default;

std::vector<std::string> NotificationLog::From(pid_t pid) const
{
    const std::string prefix = std::to_string(pid) + "\t";
    std::istringstream in(ReadBytes(file_));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) names.push_back(line.substr(prefix.size()));
    return names;
}

} // namespace e2e
