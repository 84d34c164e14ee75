#include "ExecutablePaths.h"

#include <climits>
#include <cstdlib>

#include <sys/auxv.h>
#include <unistd.h>

namespace calc
{

std::string PathWithIniExtension(std::string_view executablePath)
{
    const std::size_t slash = executablePath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = executablePath.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
    return std::string(hasExtension ? executablePath.substr(0, dot) : executablePath) + ".ini";
}

std::string ExecutablePath()
{
    // The kernel's own record of the program file. A file replaced while it runs (a rebuild)
    // reads "<path> (deleted)" there, and the name it was started by finds the same place.
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0 && static_cast<std::size_t>(length) < path.size() && path[0] == '/') {
        path.resize(static_cast<std::size_t>(length));
        if (!path.ends_with(" (deleted)")) return path;
    }
    // Without /proc: the name the program was started by, found from the folder it was
    // started in, which nothing has changed yet.
    const auto started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    char resolved[PATH_MAX];
    if (started == nullptr || realpath(started, resolved) == nullptr) return {};
    return resolved;
}

std::string PlacementFilePath()
{
    const std::string executable = ExecutablePath();
    return executable.empty() ? std::string() : PathWithIniExtension(executable);
}

} // namespace calc
