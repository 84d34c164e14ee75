#pragma once
// Where a TIniFile gets its bytes and where it puts them back. The program uses the files
// on disk; the fuzzer also runs the same reading, editing and encoding on bytes held in
// memory, which no file system call can match for speed.
#include <string>
#include <string_view>

namespace calc
{

enum class StoredBytes { Read, Missing, Unreadable };

class ProfileStorage
{
public:
    virtual ~ProfileStorage() = default;
    // The whole content into bytes (left empty unless Read).
    virtual StoredBytes Read(const std::string& path, std::string& bytes) const = 0;
    // The whole content replaced by bytes, or IniWriteError with the old content kept.
    virtual void Replace(const std::string& path, std::string_view bytes) const = 0;
};

// The whole content of a regular file, read without blocking (a FIFO or device in its place
// reads as unreadable). bytes is left empty unless Read.
StoredBytes ReadWholeFile(const std::string& path, std::string& bytes);

// The files: a read first finishes a rewrite that a crash interrupted, then reads without
// blocking (a FIFO in the file's place reads as unreadable); a replacement is
// ReplaceFileAtomically.
const ProfileStorage& FileStorage();

} // namespace calc
