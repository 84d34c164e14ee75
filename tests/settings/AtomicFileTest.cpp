/*
 * Tests ReplaceFileAtomically against a real file system. Each test gets a fresh TempFolder and a
 * target path inside it. It saves, then checks the bytes read back. It also uses FolderListing to
 * confirm that no extra name stays in the folder. The cases cover hard links, permission bits and
 * owner, symlink chains and loops, paths that cannot hold a file, read-only files and folders, the
 * SaveOver::Nothing mode, and the ".calc.ini.new" name that a killed save leaves behind.
 */
#include "AtomicFile.h"

#include "FileBytes.h"
#include "FolderListing.h"
#include "TempFolder.h"
#include "TemporaryLookAlikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace calc
{
namespace
{

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Keeps the permission bits plus setuid, setgid and sticky (mask 07777) and drops the file-type
// bits. A failed stat gives 0, so a missing file fails any comparison with a nonzero mode.
mode_t ModeOf(const std::string& path)
{
    struct stat info {
    };
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

class AtomicReplace : public testing::Test
{
protected:
    TempFolder folder;
    // Built from folder, so folder must stay declared above it: members are initialised in
    // declaration order.
    const std::string target = folder / "calc.ini";
};

TEST_F(AtomicReplace, CreatesAndReplacesLeavingNothingBeside)
{
    ReplaceFileAtomically(target, "first");
    EXPECT_EQ(ReadBytes(target), "first");
    // The explicit length of 8 keeps the leading NUL; without it the string would end at its first
    // byte and the test would write nothing.
    ReplaceFileAtomically(target, std::string("\0second\xff", 8));
    EXPECT_EQ(ReadBytes(target), std::string("\0second\xff", 8));
    // Empty content must leave an empty file, not remove the name.
    ReplaceFileAtomically(target, "");
    EXPECT_EQ(ReadBytes(target), "");
    EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
}

// A second name (a hard link) is a second file as far as a save is concerned: the name saved
// to gets a new file, and the other name keeps the old one, whole.
TEST_F(AtomicReplace, HardLinkedFileIsReplacedUnderTheSavedNameOnly)
{
    const std::string other = folder / "other-name.ini";
    const std::string old(5000, 'o');
    WriteBytes(target, old);
    // Old content is 5000 bytes and the new one is 5, so any partial overwrite of the shared file
    // would show in target.
    fs::create_hard_link(target, other);
    ReplaceFileAtomically(other, "short");
    EXPECT_EQ(ReadBytes(other), "short");
    EXPECT_EQ(ReadBytes(target), old);
    // A count of 1 on both names shows the save gave "other" a fresh file instead of writing
    // through the shared one.
    EXPECT_EQ(fs::hard_link_count(target), 1u);
    EXPECT_EQ(fs::hard_link_count(other), 1u);
    EXPECT_EQ(FolderListing(folder.path()), (Names{"calc.ini", "other-name.ini"}));
}

TEST_F(AtomicReplace, KeepsPermissionBitsAndOwner)
{
    // 02664 carries the setgid bit, which ModeOf keeps, so that bit must survive the save too.
    for (const mode_t mode : {0640, 0604, 0620, 02664}) {
        WriteBytes(target, "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        ReplaceFileAtomically(target, "new");
        EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
        EXPECT_EQ(ReadBytes(target), "new");
    }
    // Only root may chown to arbitrary ids, so the owner check runs only then.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), 12345, 23456), 0);
        ReplaceFileAtomically(target, "owned");
        struct stat info {
        };
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 23456u);
    }
}

TEST_F(AtomicReplace, FollowsSymlinkChainsAndKeepsTheLinks)
{
    fs::create_directory(folder.path() / "real");
    WriteBytes(folder / "real/calc.ini", "old");
    // The chain is target to hop to real/calc.ini. The save must land in real/ and leave both
    // links as links.
    fs::create_symlink("real/calc.ini", folder / "hop"); // relative to the link's folder
    fs::create_symlink(folder / "hop", target);          // absolute
    ReplaceFileAtomically(target, "new");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(folder / "hop"));
    EXPECT_EQ(ReadBytes(folder / "real/calc.ini"), "new");
    // Only calc.ini in real/ means no temporary name was left beside the resolved file.
    EXPECT_EQ(FolderListing(folder.path() / "real"), Names{"calc.ini"});

    // A dangling link: the test expects the save to create the file it points at, through the
    // link.
    fs::create_symlink("real/later.ini", folder / "dangling");
    ReplaceFileAtomically(folder / "dangling", "made");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(ReadBytes(folder / "real/later.ini"), "made");

    // Two links pointing at each other never resolve, so the save must throw and change nothing in
    // the folder.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    const Names before = FolderListing(folder.path());
    EXPECT_THROW(ReplaceFileAtomically(folder / "loop-a", "lost"), AtomicFileError);
    EXPECT_EQ(FolderListing(folder.path()), before);
    EXPECT_TRUE(fs::is_symlink(folder / "loop-a"));
}

TEST_F(AtomicReplace, ReadOnlyFileIsLeftAlone)
{
    // Root passes access(W_OK) on any file, so the missing write bits must be enough.
    WriteBytes(target, "keep me");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_THROW(ReplaceFileAtomically(target, "lost"), AtomicFileError);
    EXPECT_EQ(ReadBytes(target), "keep me");
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
}

TEST_F(AtomicReplace, UnusablePathsThrowAndLeaveNothing)
{
    fs::create_directory(folder.path() / "dir");
    WriteBytes(folder / "plain", "file");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    const Names before = FolderListing(folder.path());
    // A folder, the same folder with a trailing slash, a path under a missing folder, a path under
    // a regular file, and a FIFO: each must throw and leave every listing as it was.
    for (const std::string name : {"dir", "dir/", "missing/calc.ini", "plain/calc.ini", "fifo"}) {
        EXPECT_THROW(ReplaceFileAtomically(folder / name, "x"), AtomicFileError) << name;
        EXPECT_EQ(FolderListing(folder.path()), before) << name;
        // Checks that the "dir/" case did not leave a temporary file inside dir.
        EXPECT_TRUE(FolderListing(folder.path() / "dir").empty()) << name;
    }
    EXPECT_THROW(ReplaceFileAtomically("", "x"), AtomicFileError);
    EXPECT_EQ(ReadBytes(folder / "plain"), "file");
}

TEST_F(AtomicReplace, FolderWithoutWriteAccessThrows)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    WriteBytes(target, "old");
    // Mode 0555 on the folder stops any new name from being created there, so the save fails even
    // though the target file itself is writable.
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    EXPECT_THROW(ReplaceFileAtomically(target, "new"), AtomicFileError);
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
}

// A save that found no file makes one, and never replaces a file that stands there by then.
TEST_F(AtomicReplace, SaveExpectingNoFileNeverReplacesOne)
{
    // With SaveOver::Nothing, the first call creates the file. The second finds it present and
    // must throw without touching it.
    ReplaceFileAtomically(target, "made", SaveOver::Nothing);
    EXPECT_EQ(ReadBytes(target), "made");
    EXPECT_THROW(ReplaceFileAtomically(target, "lost", SaveOver::Nothing), AtomicFileError);
    EXPECT_EQ(ReadBytes(target), "made");
    EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
}

// A save killed between naming its new file and the rename leaves that complete file as
// ".calc.ini.new": the next save clears that name, and only that one.
TEST_F(AtomicReplace, SaveClearsOnlyTheNameAKilledSaveLeaves)
{
    WriteBytes(target, "old");
    // Each look-alike name is written with its own name as content, so removing or overwriting the
    // wrong file shows in both the listing and the bytes.
    WriteBytes(folder / ".calc.ini.new", "left by a killed save");
    Names expected = {"calc.ini"};
    for (const std::string_view name : kTemporaryLookAlikes) {
        WriteBytes(folder / std::string(name), name);
        expected.emplace_back(name);
    }
    // Sorted because the listings compared in this file come in name order, as the expected lists
    // elsewhere show.
    std::sort(expected.begin(), expected.end());
    ReplaceFileAtomically(target, "new");
    EXPECT_EQ(ReadBytes(target), "new");
    // Expected holds no ".calc.ini.new", so the leftover must be gone while all the look-alikes
    // stay.
    EXPECT_EQ(FolderListing(folder.path()), expected);
    for (const std::string_view name : kTemporaryLookAlikes) {
        EXPECT_EQ(ReadBytes(folder / std::string(name)), name);
    }
}

// What cannot be cleared from that name does not stop a save, and stays as it was.
TEST_F(AtomicReplace, FolderInTheWayOfTheNewFileDoesNotStopTheSave)
{
    WriteBytes(target, "old");
    // A non-empty folder at the leftover name cannot simply be removed. The save must still
    // succeed and keep the folder and its content.
    fs::create_directory(folder.path() / ".calc.ini.new");
    WriteBytes(folder / ".calc.ini.new/inside", "kept");
    ReplaceFileAtomically(target, "new");
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(FolderListing(folder.path()), (Names{".calc.ini.new", "calc.ini"}));
    EXPECT_EQ(FolderListing(folder.path() / ".calc.ini.new"), Names{"inside"});
}

} // namespace
} // namespace calc
