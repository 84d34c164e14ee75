// A stand-in for a slow or busy disk, loaded with LD_PRELOAD: every fsync and fdatasync
// waits before it does its work. Set through the environment:
//   SLOW_SYNC_MS       how long each sync waits, in milliseconds (0 when unset);
//   SLOW_SYNC_UNDER    only syncs of files and folders whose path starts with this are
//                      touched (all when unset);
//   SLOW_SYNC_LOG      a file that gets one line, the synced path, per touched sync, written
//                      when the sync begins;
//   SLOW_SYNC_RELEASE  a touched sync then waits until this file exists (20 s at most).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{

using SyncCall = int (*)(int);

SyncCall Next(const char* name)
{
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

void SleepMs(long ms)
{
    timespec pause{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

std::string PathOf(int fd)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

void Log(const char* file, const std::string& path)
{
    const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string line = path + "\n";
    [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
    close(fd);
}

void Delay(int fd)
{
    const int saved = errno;
    const std::string path = PathOf(fd);
    const char* under = std::getenv("SLOW_SYNC_UNDER");
    if (!under || path.rfind(under, 0) == 0) {
        if (const char* log = std::getenv("SLOW_SYNC_LOG")) Log(log, path);
        if (const char* ms = std::getenv("SLOW_SYNC_MS")) SleepMs(std::atol(ms));
        if (const char* release = std::getenv("SLOW_SYNC_RELEASE")) {
            for (int waited = 0; waited < 4000 && access(release, F_OK) != 0; ++waited) SleepMs(5);
        }
    }
    errno = saved;
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncCall next = Next("fsync");
    Delay(fd);
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall next = Next("fdatasync");
    Delay(fd);
    return next(fd);
}
