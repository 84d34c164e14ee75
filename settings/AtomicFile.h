#pragma once
// Replaces a file's whole content so that a crash leaves either the old or the new bytes.
// Does not lock: two writers at once each win or lose as a whole.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc
{

// Raised when settings could not be saved; the file on disk is then left as it was.
class IniWriteError : public std::runtime_error
{
public:
    explicit IniWriteError(const std::string& what) : std::runtime_error(what) {}
};

// Points between the steps of a replacement, for tests that interrupt it.
enum class ReplaceStep {
    TempWritten,  // all bytes are in the temporary file
    TempSynced,   // the temporary file reached the disk
    BeforeRename, // the temporary file is closed and about to take the target's place
};

using ReplaceHook = std::function<void(ReplaceStep)>;

// Writes bytes to a new file beside the target and renames it over the target. A symlink
// is followed, so the link stays. An existing target keeps its permission bits and, when
// allowed, its owner. Throws IniWriteError, writing nothing, when the target is read-only
// (no write bit set, or access() refuses), not a regular file, or its folder is unusable.
// Whatever is thrown, including from the hook, no temporary file remains. After a
// successful replacement, temporaries of the target that a killed save left more than ten
// minutes ago are removed.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           const ReplaceHook& hook = {});

} // namespace calc
