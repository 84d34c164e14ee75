#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calc
{

namespace
{

constexpr off_t kLargestFile = static_cast<off_t>(kLargestPlacementFile);

// Some FUSE file systems (bindfs) answer ENOENT for a moment to an open of a name that another
// process is renaming a file over. A name that stat still finds is not missing: it is opened
// again, a few times, before it counts as unreadable.
constexpr int kOpenAttempts = 10;

int OpenForReading(const std::string& path, ReadOutcome& failure)
{
    for (int attempt = 1;; ++attempt) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) return fd;
        if (errno != ENOENT && errno != ENOTDIR) break;
        struct stat info {
        };
        if (stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            failure = ReadOutcome::Missing;
            return -1;
        }
        if (attempt == kOpenAttempts) break;
        usleep(1000);
    }
    failure = ReadOutcome::Unreadable;
    return -1;
}

} // namespace

// Non-blocking so that a FIFO or device in place of the file cannot hang the program.
ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes)
{
    ReadOutcome result = ReadOutcome::Read;
    const int fd = OpenForReading(path, result);
    if (fd < 0) return result;
    struct stat info {
    };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestFile) {
        result = ReadOutcome::Unreadable;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t length = read(fd, buffer, sizeof buffer);
            if (length == 0) break;
            if (length < 0) {
                if (errno == EINTR) continue;
                result = ReadOutcome::Unreadable;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(length));
            // A file that grows while it is read is no smaller for it.
            if (bytes.size() > kLargestPlacementFile) {
                result = ReadOutcome::Unreadable;
                break;
            }
        }
    }
    close(fd);
    if (result != ReadOutcome::Read) bytes.clear();
    return result;
}

namespace
{

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
    throw AtomicFileError(what + " " + path + ": " +
                          std::error_code(error, std::generic_category()).message());
}

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw AtomicFileError(what + " " + path);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows links one hop at a time, so a link to a file not yet made still finds its place.
std::string ResolveLinks(const std::string& path)
{
    std::filesystem::path current = path;
    std::error_code error;
    for (int hop = 0; std::filesystem::is_symlink(current, error); ++hop) {
        if (hop == 40) Fail("too many links at", path);
        const std::filesystem::path link = std::filesystem::read_symlink(current, error);
        if (error) Fail("cannot read the link", current.string(), error.value());
        current = current.parent_path() / link; // an absolute link replaces the whole path
    }
    return current.string();
}

// The target's state before the write; nullopt when there is no file yet.
std::optional<struct stat> InspectTarget(const std::string& target, SaveOver expected)
{
    struct stat info {
    };
    if (stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot reach", target, errno);
    }
    if (expected == SaveOver::Nothing) Fail("appeared meanwhile:", target);
    if (!S_ISREG(info.st_mode)) Fail("is not a regular file:", target);
    // access() grants root everything, so the mode bits speak for the user's intent too.
    if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
        Fail("is read-only:", target);
    }
    return info;
}

// A name for a new file beside the target that no other save, in this process or another,
// picks at the same moment.
std::string UniqueNameBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    return "." + target + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// An unnamed file is named through /proc/self/fd. Without /proc (some containers and chroots)
// only the descriptor itself could name it, which Linux before 6.10 allows only a privileged
// caller, so there the new file is named from the start.
bool CanNameUnnamedFiles()
{
    return access("/proc/self/fd", X_OK) == 0;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// The file that takes the target's place, in the target's folder. Unnamed where the file
// system allows (O_TMPFILE), so that nothing of it outlives a kill before it is named for
// the rename; elsewhere named uniquely from the start. Removed on every way out but the
// rename.
class NewFile
{
public:
    NewFile(int folder, const std::string& target, mode_t mode) : folder_(folder), target_(target)
    {
        if (CanNameUnnamedFiles()) {
            fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd_ >= 0) return;
            // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
            if (errno != EISDIR && errno != EOPNOTSUPP)
                Fail("cannot create a file beside", target_, errno);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = UniqueNameBeside(target_);
            fd_ = openat(folder_, name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd_ >= 0) {
                name_ = name;
                return;
            }
            if (errno != EEXIST) Fail("cannot create a file beside", target_, errno);
        }
        Fail("no free name beside", target_);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile()
    {
        if (fd_ >= 0) close(fd_);
        if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
    }

    int fd() const { return fd_; }

    void RenameOverTarget()
    {
        if (name_.empty()) Link();
        if (renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0) {
            const int error = errno;
            // The name was taken away by another save at the same moment: it is not ours.
            if (error == ENOENT) name_.clear();
            Fail("cannot replace", target_, error);
        }
        name_.clear();
    }

    // Puts the file in place only while no file has the target's name, so that a file that
    // appeared since the target was found missing is never replaced.
    void PlaceAsNewTarget()
    {
        if (name_.empty()) {
            if (!LinkAs(target_)) Fail("appeared meanwhile:", target_);
            return;
        }
        if (renameat2(folder_, name_.c_str(), folder_, target_.c_str(), RENAME_NOREPLACE) == 0) {
            name_.clear();
            return;
        }
        // Some file systems (FUSE ones among them) take no rename flags; a link is as sure.
        if (errno != EINVAL) Fail("cannot create", target_, errno);
        if (linkat(folder_, name_.c_str(), folder_, target_.c_str(), 0) == 0) return;
        if (errno == EEXIST) Fail("appeared meanwhile:", target_, errno);
        if (!NoLinksHere(errno)) Fail("cannot create", target_, errno);
        // FAT and exFAT through FUSE offer neither: one last look, then a plain rename. Only
        // a file made in the instant between the two could be replaced.
        struct stat info {
        };
        if (fstatat(folder_, target_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            Fail("appeared meanwhile:", target_);
        RenameOverTarget();
    }

private:
    // The answers of a file system that keeps one name for each file.
    static bool NoLinksHere(int error)
    {
        return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
    }

    // Names the unnamed file ".<name>.new". A save killed between its naming and its rename
    // leaves its complete file there, so whatever has that name goes first; when it cannot
    // (a folder, another user's file in a sticky folder), a unique name serves instead.
    void Link()
    {
        const std::string fixed = "." + target_ + ".new";
        unlinkat(folder_, fixed.c_str(), 0);
        if (LinkAs(fixed)) {
            name_ = fixed;
            return;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = UniqueNameBeside(target_);
            if (LinkAs(name)) {
                name_ = name;
                return;
            }
        }
        Fail("no free name beside", target_);
    }

    // False when the name is taken.
    bool LinkAs(const std::string& name) const
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno == EEXIST) return false;
        Fail("cannot name the new file beside", target_, errno);
    }

    int folder_;
    std::string target_;
    int fd_ = -1;
    std::string name_; // empty while the file has no name
};

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write the new content of", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, SaveOver expected)
{
    if (path.empty()) Fail("no file name given", path);
    const std::string target = ResolveLinks(path);
    const std::optional<struct stat> existing = InspectTarget(target, expected);
    const Descriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd() < 0) Fail("cannot open the folder of", target, errno);

    // A new file gets the usual umask-filtered mode; a replacement starts private and then
    // takes the old file's mode.
    NewFile file(folder.fd(), NameOf(target), existing ? 0600 : 0666);
    if (existing) {
        if (fchown(file.fd(), existing->st_uid, existing->st_gid) != 0) {
            // Only root may give files away; an ordinary user keeps owning the new file.
        }
        if (fchmod(file.fd(), existing->st_mode & 07777) != 0) {
            // FAT keeps no modes (fusefat answers ENOSYS): the new file stays private, which
            // is no reason to lose the save.
        }
    }
    WriteAll(file.fd(), bytes, target);
    if (fsync(file.fd()) != 0) Fail("cannot sync the new content of", target, errno);
    if (expected == SaveOver::Nothing)
        file.PlaceAsNewTarget();
    else
        file.RenameOverTarget();
    // Makes the rename itself durable. The new content is already in place, so a folder that
    // cannot be synced (some file systems refuse) is not worth failing the save for.
    fsync(folder.fd());
}

} // namespace calc
