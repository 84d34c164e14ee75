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

// Writes bytes to a new file beside the target and renames it over the target. A symlink is
// followed, so the link stays. A target with more than one name (hard links) is instead
// rewritten in place, so that every name keeps showing the same file: the complete new
// bytes are first synced beside it under RecoveryName, then written over the target and
// synced, and only then is that copy removed, so a crash part way leaves a complete copy
// that FinishInterruptedRewrite puts in place. An existing target keeps its permission bits
// and, when allowed, its owner. Throws IniWriteError, writing nothing, when the target is
// read-only (no write bit set, or access() refuses), not a regular file, or its folder is
// unusable. Whatever is thrown, including from the hook, no temporary file remains. After a
// successful replacement, temporaries of the target that a killed save left more than ten
// minutes ago are removed.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           const ReplaceHook& hook = {});

// Where an in-place rewrite of the file keeps its complete copy: ".<name>.rewrite" beside
// the file the links lead to.
std::string RecoveryName(const std::string& path);

// When a rewrite in place was interrupted, writes its complete copy over the file and
// removes the copy. Never throws; a copy that cannot be put in place stays for next time.
void FinishInterruptedRewrite(const std::string& path) noexcept;

// Whether replacements sync their bytes to the disk (the default). Only for files whose
// durability does not matter, such as those of tests and fuzzing in a RAM folder: without
// the syncs each replacement is several times faster and otherwise the same.
void SetDiskSync(bool enabled);

} // namespace calc
