#pragma once
// The placement file on disk: read whole, and replaced whole so that a crash leaves either
// the old or the new bytes under its name. Knows nothing about what the bytes say.
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc
{

// Raised when the placement file could not be saved.
class PlacementFileError : public std::runtime_error
{
public:
    explicit PlacementFileError(const std::string& what) : std::runtime_error(what) {}
};

enum class ReadOutcome { Read, Missing, Unreadable };

// The whole content of a regular file, read without blocking (a FIFO or device in its place
// reads as Unreadable). bytes is left empty unless Read. Opens no other file.
ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes);

// Writes bytes to a new file in the target's folder, syncs it, renames it over the target and
// syncs the folder. A symlink is followed, so the link stays. A target with other names (hard
// links) is replaced like any other: this name gets the new bytes, the other names keep the
// old file. An existing target keeps its permission bits and, when allowed, its owner.
// The new file has no name until just before the rename where the file system allows that,
// so a kill leaves nothing behind but, between the naming and the rename, ".<name>.new",
// which the next save removes first; elsewhere a kill before the rename leaves its file as
// ".<name>.new-<pid>-<n>". Throws PlacementFileError, the target left as it was, when the
// target is read-only (no write bit set, or access() refuses), not a regular file, or its
// folder is unusable. Does not lock: of two saves at once, each leaves a complete file, and
// one of them may fail.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

} // namespace calc
