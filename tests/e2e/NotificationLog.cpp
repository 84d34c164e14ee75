/*
 * Runs a Python listener that writes lines to a "notifications" file in the given folder: the word
 * "ready" first, then one line per notification, starting with the pid of the process that showed
 * it and a tab, then tab-separated fields. The constructor waits up to 20 s for "ready". From and
 * BrailledFrom re-read the whole file on each call and take field 0 or field 1 of each of that
 * pid's lines.
 */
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
    return Field(pid, 0);
}

std::vector<std::string> NotificationLog::BrailledFrom(pid_t pid) const
{
    return Field(pid, 1);
}

std::vector<std::string> NotificationLog::Field(pid_t pid, int field) const
{
    // The tab keeps pid 12 from matching lines from pid 123.
    const std::string prefix = std::to_string(pid) + "\t";
    std::istringstream in(ReadBytes(file_));
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(prefix)) continue;
        std::istringstream fields(line.substr(prefix.size()));
        std::string value;
        // Steps through the fields up to the one asked for. A missing field gives an empty string,
        // so each matching line still adds one entry: for "42\thello", field 1 gives "".
        for (int i = 0; i <= field; i++)
            if (!std::getline(fields, value, '\t')) value.clear();
        found.push_back(value);
    }
    return found;
}

} // namespace e2e
