#include "AtomicFile.h"

#include "ProfileStorage.h"
#include "TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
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

std::atomic<bool> g_diskSync{true};

int Sync(int fd)
{
    return g_diskSync.load(std::memory_order_relaxed) ? fsync(fd) : 0;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
    throw IniWriteError(what + " " + path + ": " +
                        std::error_code(error, std::generic_category()).message());
}

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw IniWriteError(what + " " + path);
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
std::optional<struct stat> InspectTarget(const std::string& target)
{
    struct stat info {
    };
    if (stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot reach", target, errno);
    }
    if (!S_ISREG(info.st_mode)) Fail("is not a regular file:", target);
    // access() grants root everything, so the mode bits speak for the user's intent too.
    if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
        Fail("is read-only:", target);
    }
    return info;
}

// Owns the temporary file until it has been renamed; removes it on every other way out.
class TempFile
{
public:
    TempFile(const std::string& target, mode_t createMode)
    {
        static std::atomic<unsigned> counter{0};
        const std::string folder = FolderOf(target) + "/";
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
            path_ = folder + TemporaryName(NameOf(target), getpid(), counter++,
                                           static_cast<long>(tick % 1000000));
            fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                       createMode);
            if (fd_ >= 0) return;
            if (errno != EEXIST) Fail("cannot create a file beside", target, errno);
        }
        Fail("no free temporary name beside", target);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (fd_ >= 0) close(fd_);
        if (!renamed_) unlink(path_.c_str());
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    void Close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) Fail("cannot close", path_, errno);
    }

    void RenameTo(const std::string& target)
    {
        if (rename(path_.c_str(), target.c_str()) != 0) Fail("cannot replace", target, errno);
        renamed_ = true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable. The new content is already in place, so a folder that
// cannot be synced (some file systems refuse) is not worth failing the save for.
void SyncFolder(const std::string& folder)
{
    if (!g_diskSync.load(std::memory_order_relaxed)) return;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Overwrites the file itself, keeping its inode and so all its names: the new bytes from
// the start, then the length cut to them, then a sync.
void WriteInPlace(const std::string& target, std::string_view bytes)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) Fail("cannot open", target, errno);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {
    };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) Fail("is not a regular file:", target);
    WriteAll(fd, bytes, target);
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) Fail("cannot cut", target, errno);
    if (Sync(fd) != 0) Fail("cannot sync", target, errno);
}

std::string RecoveryPath(const std::string& target)
{
    return FolderOf(target) + "/." + NameOf(target) + ".rewrite";
}

void Notify(const ReplaceHook& hook, ReplaceStep step)
{
    if (hook) hook(step);
}

} // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, const ReplaceHook& hook)
{
    if (path.empty()) Fail("no file name given", path);
    const std::string target = ResolveLinks(path);
    const std::optional<struct stat> existing = InspectTarget(target);

    // A new file gets the usual umask-filtered mode; a replacement starts private and then
    // takes the old file's mode.
    TempFile temp(target, existing ? 0600 : 0666);
    if (existing) {
        if (fchown(temp.fd(), existing->st_uid, existing->st_gid) != 0) {
            // Only root may give files away; an ordinary user keeps owning the new file.
        }
        if (fchmod(temp.fd(), existing->st_mode & 07777) != 0) {
            Fail("cannot set the mode of", temp.path(), errno);
        }
    }
    WriteAll(temp.fd(), bytes, temp.path());
    Notify(hook, ReplaceStep::TempWritten);
    if (Sync(temp.fd()) != 0) Fail("cannot sync", temp.path(), errno);
    Notify(hook, ReplaceStep::TempSynced);
    temp.Close();
    Notify(hook, ReplaceStep::BeforeRename);
    if (existing && existing->st_nlink > 1) {
        // Renaming over one name would leave the other names on the old file.
        const std::string recovery = RecoveryPath(target);
        temp.RenameTo(recovery);
        SyncFolder(FolderOf(target));
        WriteInPlace(target, bytes);
        unlink(recovery.c_str());
    } else {
        temp.RenameTo(target);
    }
    SyncFolder(FolderOf(target));
    RemoveStaleTemporaries(FolderOf(target), NameOf(target));
}

std::string RecoveryName(const std::string& path)
{
    return RecoveryPath(ResolveLinks(path));
}

void FinishInterruptedRewrite(const std::string& path) noexcept
{
    try {
        const std::string target = ResolveLinks(path);
        const std::string recovery = RecoveryPath(target);
        struct stat info {
        };
        if (lstat(recovery.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        std::string bytes;
        if (ReadWholeFile(recovery, bytes) != StoredBytes::Read) return;
        InspectTarget(target);
        WriteInPlace(target, bytes);
        unlink(recovery.c_str());
        SyncFolder(FolderOf(target));
    } catch (...) {
        // The copy stays; the file keeps what it has until a later read or save.
    }
}

void SetDiskSync(bool enabled)
{
    g_diskSync.store(enabled, std::memory_order_relaxed);
}

} // namespace calc
