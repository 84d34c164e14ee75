#include "TIniFile.h"

#include "AtomicFile.h"
#include "IniValues.h"
#include "ProfileInteger.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calc
{
namespace
{

enum class ReadResult { Read, Missing, Unreadable };

// Non-blocking so that a FIFO or device in place of the file cannot hang the program.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    ReadResult result = ReadResult::Read;
    struct stat info {
    };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::Unreadable;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t length = read(fd, buffer, sizeof buffer);
            if (length == 0) break;
            if (length < 0) {
                if (errno == EINTR) continue;
                result = ReadResult::Unreadable;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(length));
        }
    }
    close(fd);
    if (result != ReadResult::Read) bytes.clear();
    return result;
}

} // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path))
{
    std::string bytes;
    unreadable_ = ReadWholeFile(path_, bytes) == ReadResult::Unreadable;
    auto decoded = DecodeProfileBytes(bytes);
    if (!decoded) {
        unreadable_ = true;
        return;
    }
    encoding_ = decoded->encoding;
    text_ = std::move(decoded->text);
}

TIniFile::~TIniFile()
{
    try {
        UpdateFile();
    } catch (...) {
        // Whoever needs to know of a failure calls UpdateFile first.
    }
}

std::optional<std::string> TIniFile::ReadString(std::string_view section,
                                                std::string_view key) const
{
    const auto value = FindIniValue(text_, section, key);
    if (!value) return std::nullopt;
    return std::string(UnquoteIniValue(*value));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto value = ReadString(section, key);
    if (!value) return defaultValue;
    return ParseProfileInteger(*value).value_or(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (unreadable_) throw IniWriteError("will not overwrite the unreadable file " + path_);
    if (!CanEncode(encoding_, value)) throw std::invalid_argument("profile value not in UTF-8");
    std::string updated = SetIniValue(text_, section, key, value);
    if (updated == text_) return;
    text_ = std::move(updated);
    unsaved_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::UpdateFile()
{
    if (!unsaved_) return;
    ReplaceFileAtomically(path_, EncodeProfileBytes(encoding_, text_));
    unsaved_ = false;
}

} // namespace calc
