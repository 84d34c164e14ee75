/*
 * Builds, recognizes and clears away the temporary files a replacement leaves beside its target.
 * TemporaryName joins a stem derived from the target name with three decimal numbers, and
 * IsTemporaryName parses exactly that shape back. RemoveStaleTemporaries uses IsTemporaryName as
 * its only filter on names, then deletes just the matching regular files whose modification time
 * is older than maxAge by the wall clock.
 */
#include "TemporaryFiles.h"

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calc
{
namespace
{

std::string Stem(std::string_view targetName)
{
    // For "calculator.ini" the stem is ".calculator.ini.tmp-"; both building and matching start
    // from it, so the two cannot disagree.
    return "." + std::string(targetName) + ".tmp-";
}

// Skips one run of decimal digits; false when there is none.
bool SkipDigits(std::string_view& text)
{
    // Only ASCII '0' to '9' count, so a sign or a space ends the run; on false the text is left
    // unchanged.
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    text.remove_prefix(n);
    return n > 0;
}

bool OlderThan(const struct stat& info, std::chrono::seconds maxAge)
{
    struct timespec now {
    };
    // Without a clock reading the file counts as young and is kept.
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    const auto changed =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    const auto current = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    // A modification time in the future gives a negative difference, so that file is kept too.
    return current - changed > maxAge;
}

} // namespace

std::string TemporaryName(std::string_view targetName, long pid, unsigned counter, long tick)
{
    // TemporaryName("calculator.ini", 4242, 7, 99) gives ".calculator.ini.tmp-4242-7-99"; a
    // negative number would put a second '-' in the name, which IsTemporaryName then rejects.
    return Stem(targetName) + std::to_string(pid) + "-" + std::to_string(counter) + "-" +
           std::to_string(tick);
}

bool IsTemporaryName(std::string_view candidate, std::string_view targetName)
{
    const std::string stem = Stem(targetName);
    if (!candidate.starts_with(stem)) return false;
    candidate.remove_prefix(stem.size());
    // Only the first number has no '-' before it: "-1-2-3" after the stem passes, "-1-2" fails on
    // the missing third dash, and "-1-2-3-4" fails the empty check below.
    for (int number = 0; number < 3; ++number) {
        if (number > 0) {
            if (!candidate.starts_with('-')) return false;
            candidate.remove_prefix(1);
        }
        if (!SkipDigits(candidate)) return false;
    }
    return candidate.empty();
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view targetName,
                            std::chrono::seconds maxAge)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    // Names are resolved against the open directory, not the path string again, so every check and
    // removal hits the folder that is being listed.
    const int folderFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, targetName)) continue;
        struct stat info {
        };
        // The link itself is examined, so a symlink is never a regular file here and neither it
        // nor its target is removed; an entry gone since readdir is skipped.
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && OlderThan(info, maxAge)) unlinkat(folderFd, entry->d_name, 0);
    }
    closedir(dir);
}

} // namespace calc
