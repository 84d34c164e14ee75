#pragma once
// The placement file on disk: read whole, and replaced whole so that a crash leaves either
// the old or the new bytes under its name. Knows nothing about what the bytes say.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc
{

// Raised when the placement file could not be saved.
class AtomicFileError : public std::runtime_error
{
public:
    explicit AtomicFileError(const std::string& what) : std::runtime_error(what) {}
};

enum class ReadOutcome { Read, Missing, Unreadable };

// A placement file holds a few lines; a file far larger is no placement file, and reading it
// whole would hold the start back for as long as it takes.
constexpr std::size_t kLargestPlacementFile = std::size_t{1} << 20;

// The whole content of a regular file, read without blocking (a FIFO or device in its place
// reads as Unreadable, and so does a file larger than kLargestPlacementFile). A name that cannot be
// opened but is there is tried again for a few milliseconds, then reads as Unreadable: only a name
// that is not there is Missing. bytes is left empty unless Read. Opens no other file.
ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes);

// What a save expects to find: the file it read, or no file at all.
enum class SaveOver { File, Nothing };

// Writes bytes to a new file in the target's folder, syncs it, renames it over the target and
// syncs the folder. A symlink is followed, so the link stays. A target with other names (hard
// links) is replaced like any other: this name gets the new bytes, the other names keep the
// old file. An existing target keeps its permission bits and, when allowed, its owner.
// The new file has no name until just before the rename where the file system allows that
// and /proc is there to name it through, so a kill leaves nothing behind but, between the
// naming and the rename, ".<name>.new", which the next save removes first; elsewhere a kill
// before the rename leaves its file as ".<name>.new-<pid>-<n>". Throws AtomicFileError, the
// target left as it was, when the target is read-only (no write bit set, or access() refuses), not
// a regular file, or its folder is unusable. A mode the file system cannot hold (FAT) leaves the
// new file private. Expecting Nothing, it never replaces a file: one that is there, or that appears
// before the new file is in place, fails the save and stays as it is; on a file system that offers
// neither a no-replace rename nor links (FAT and exFAT through FUSE), only one that appears in the
// instant after a last look could be replaced. Does not lock: of two saves at once, each leaves a
// complete file, and one of them may fail.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           SaveOver expected = SaveOver::File);

} // namespace calc
