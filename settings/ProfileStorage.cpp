/*
 * Backs ProfileStorage with the file system. FileStorage hands out one shared Files object. Its
 * Read calls FinishInterruptedRewrite and then ReadWholeFile, and its Replace passes straight to
 * ReplaceFileAtomically.
 */
#include "ProfileStorage.h"

#include "AtomicFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calc
{

// Non-blocking so that a FIFO or device in place of the file cannot hang the program.
StoredBytes ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Only an absent name, or a path part that is not a folder, counts as Missing. Any other
    // error, such as refused access, is Unreadable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? StoredBytes::Missing : StoredBytes::Unreadable;
    StoredBytes result = StoredBytes::Read;
    struct stat info {
    };
    // fstat checks the descriptor that is already open, so the file checked is the one that gets
    // read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = StoredBytes::Unreadable;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t length = read(fd, buffer, sizeof buffer);
            if (length == 0) break;
            if (length < 0) {
                if (errno == EINTR) continue;
                result = StoredBytes::Unreadable;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(length));
        }
    }
    close(fd);
    // A failed read clears what was appended, so bytes never holds part of a file.
    if (result != StoredBytes::Read) bytes.clear();
    return result;
}

namespace
{

class Files final : public ProfileStorage
{
public:
    StoredBytes Read(const std::string& path, std::string& bytes) const override
    {
        FinishInterruptedRewrite(path);
        return ReadWholeFile(path, bytes);
    }
    void Replace(const std::string& path, std::string_view bytes) const override
    {
        ReplaceFileAtomically(path, bytes);
    }
};

} // namespace

const ProfileStorage& FileStorage()
{
    static const Files files;
    return files;
}

} // namespace calc
