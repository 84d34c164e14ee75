#include "AtomicFile.h"

#include "FileBytes.h"
#include "FolderListing.h"
#include "TIniFile.h"
#include "TempFolder.h"
#include "TemporaryLookAlikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace calc
{
namespace
{

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

mode_t ModeOf(const std::string& path)
{
    struct stat info {
    };
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Sets a file's (or a link's own) modification time to this many seconds ago.
void AgeBy(const std::string& path, long seconds)
{
    struct timespec now {
    };
    clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec times[2] = {now, {now.tv_sec - seconds, now.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class AtomicReplace : public testing::Test
{
protected:
    TempFolder folder;
    const std::string target = folder / "calc.ini";
};

TEST_F(AtomicReplace, CreatesAndReplacesLeavingNoTemporaryFile)
{
    // Without the syncs (a RAM folder's setting) a replacement is otherwise the same.
    for (const bool synced : {true, false}) {
        SCOPED_TRACE(synced ? "synced" : "unsynced");
        SetDiskSync(synced);
        fs::remove(target);
        ReplaceFileAtomically(target, "first");
        EXPECT_EQ(ReadBytes(target), "first");
        ReplaceFileAtomically(target, std::string("\0second\xff", 8));
        EXPECT_EQ(ReadBytes(target), std::string("\0second\xff", 8));
        ReplaceFileAtomically(target, "");
        EXPECT_EQ(ReadBytes(target), "");
        EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
    }
    SetDiskSync(true);
}

// A file with a second name is one file the user wants under both: a save rewrites it in
// place, so both names show the new bytes, and nothing is left beside it.
TEST_F(AtomicReplace, HardLinkedFileIsRewrittenInPlaceForEveryName)
{
    const std::string other = folder / "other-name.ini";
    WriteBytes(target, std::string(5000, 'o'));
    fs::create_hard_link(target, other);
    struct stat info {
    };
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    const ino_t inode = info.st_ino;
    ReplaceFileAtomically(other, "short");
    EXPECT_EQ(ReadBytes(target), "short");
    EXPECT_EQ(ReadBytes(other), "short");
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_EQ(info.st_nlink, 2u);
    EXPECT_EQ(FolderListing(folder.path()), (Names{"calc.ini", "other-name.ini"}));
}

// A crash in the middle of an in-place rewrite leaves the file cut short beside the
// complete copy; the next read puts the copy in place for both names and removes it.
TEST_F(AtomicReplace, InterruptedRewriteIsFinishedByTheNextRead)
{
    const std::string other = folder / "other-name.ini";
    WriteBytes(target, "[Form]\nX=1\n");
    fs::create_hard_link(target, other);
    WriteBytes(RecoveryName(other), "[Form]\nX=2\nY=3\n");
    WriteBytes(target, "[Form]\nX=2"); // cut short, in place
    const TIniFile ini(other);
    EXPECT_EQ(ini.ReadInteger("Form", "Y", -1), 3);
    EXPECT_EQ(ReadBytes(target), "[Form]\nX=2\nY=3\n");
    EXPECT_EQ(ReadBytes(other), "[Form]\nX=2\nY=3\n");
    EXPECT_EQ(FolderListing(folder.path()), (Names{"calc.ini", "other-name.ini"}));
}

TEST_F(AtomicReplace, KeepsPermissionBitsAndOwner)
{
    for (const mode_t mode : {0640, 0604, 0620, 02664}) {
        WriteBytes(target, "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        ReplaceFileAtomically(target, "new");
        EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
        EXPECT_EQ(ReadBytes(target), "new");
    }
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
    fs::create_symlink("real/calc.ini", folder / "hop"); // relative to the link's folder
    fs::create_symlink(folder / "hop", target);          // absolute
    ReplaceFileAtomically(target, "new");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(folder / "hop"));
    EXPECT_EQ(ReadBytes(folder / "real/calc.ini"), "new");
    EXPECT_EQ(FolderListing(folder.path() / "real"), Names{"calc.ini"});

    fs::create_symlink("real/later.ini", folder / "dangling");
    ReplaceFileAtomically(folder / "dangling", "made");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(ReadBytes(folder / "real/later.ini"), "made");

    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    const Names before = FolderListing(folder.path());
    EXPECT_THROW(ReplaceFileAtomically(folder / "loop-a", "lost"), IniWriteError);
    EXPECT_EQ(FolderListing(folder.path()), before);
    EXPECT_TRUE(fs::is_symlink(folder / "loop-a"));
}

TEST_F(AtomicReplace, ReadOnlyFileIsLeftAlone)
{
    // Root passes access(W_OK) on any file, so the missing write bits must be enough.
    WriteBytes(target, "keep me");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_THROW(ReplaceFileAtomically(target, "lost"), IniWriteError);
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
    for (const std::string name : {"dir", "dir/", "missing/calc.ini", "plain/calc.ini", "fifo"}) {
        EXPECT_THROW(ReplaceFileAtomically(folder / name, "x"), IniWriteError) << name;
        EXPECT_EQ(FolderListing(folder.path()), before) << name;
        EXPECT_TRUE(FolderListing(folder.path() / "dir").empty()) << name;
    }
    EXPECT_THROW(ReplaceFileAtomically("", "x"), IniWriteError);
    EXPECT_EQ(ReadBytes(folder / "plain"), "file");
}

TEST_F(AtomicReplace, FolderWithoutWriteAccessThrows)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    WriteBytes(target, "old");
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    EXPECT_THROW(ReplaceFileAtomically(target, "new"), IniWriteError);
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
}

// Ten minutes: 601 s old goes, 540 s old stays; only regular files of the exact shape go.
TEST_F(AtomicReplace, SaveRemovesOnlyItsOwnTemporariesOlderThanTenMinutes)
{
    struct Entry {
        std::string name;
        long age;
        bool removed;
    };
    std::vector<Entry> entries = {
        {".calc.ini.tmp-100-0-123", 601, true},
        {".calc.ini.tmp-200-3-9", 86400, true},
        {".calc.ini.tmp-300-0-123", 540, false}, // may be another copy's save in progress
    };
    for (const std::string_view name : kTemporaryLookAlikes) {
        entries.push_back({std::string(name), 86400, false});
    }
    for (const Entry& e : entries) {
        WriteBytes(folder / e.name, "left over");
        AgeBy(folder / e.name, e.age);
    }
    fs::create_directory(folder.path() / ".calc.ini.tmp-500-0-1"); // not a regular file
    AgeBy(folder / ".calc.ini.tmp-500-0-1", 86400);
    WriteBytes(folder / "elsewhere", "linked");
    fs::create_symlink("elsewhere", folder / ".calc.ini.tmp-600-0-1");
    AgeBy(folder / ".calc.ini.tmp-600-0-1", 86400);

    Names expected = {".calc.ini.tmp-500-0-1", ".calc.ini.tmp-600-0-1", "calc.ini", "elsewhere"};
    for (const Entry& e : entries) {
        if (!e.removed) expected.push_back(e.name);
    }
    std::sort(expected.begin(), expected.end());
    ReplaceFileAtomically(target, "new");
    EXPECT_EQ(FolderListing(folder.path()), expected);
    EXPECT_EQ(ReadBytes(folder / "elsewhere"), "linked");
}

TEST_F(AtomicReplace, FailedSaveRemovesNothing)
{
    WriteBytes(target, "keep");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    const std::string old = folder / ".calc.ini.tmp-1-0-1";
    WriteBytes(old, "left over");
    AgeBy(old, 86400);
    EXPECT_THROW(ReplaceFileAtomically(target, "new"), IniWriteError);
    EXPECT_EQ(FolderListing(folder.path()), (Names{".calc.ini.tmp-1-0-1", "calc.ini"}));
}

struct Interrupted {
};

TEST_F(AtomicReplace, InterruptionAtEveryStepKeepsTheOldFileWhole)
{
    std::vector<ReplaceStep> seen;
    WriteBytes(target, "old");
    ReplaceFileAtomically(target, "new", [&](ReplaceStep step) { seen.push_back(step); });
    EXPECT_EQ(seen, (std::vector<ReplaceStep>{ReplaceStep::TempWritten, ReplaceStep::TempSynced,
                                              ReplaceStep::BeforeRename}));

    const std::string old(100000, 'o');
    for (const ReplaceStep stop : seen) {
        WriteBytes(target, old);
        const auto hook = [&](ReplaceStep step) {
            if (step == stop) throw Interrupted{};
        };
        EXPECT_THROW(ReplaceFileAtomically(target, std::string(200000, 'n'), hook), Interrupted);
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
    }
}

// Runs step over and over in a child process and kills the child at a random moment after
// the first step has finished, so the kill lands in some later step.
void KillWhileRepeating(const std::function<void()>& step, useconds_t maxDelay)
{
    static std::mt19937 random(std::random_device{}());
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(progress[0]);
        for (bool first = true;; first = false) {
            try {
                step();
            } catch (...) {
                _exit(2);
            }
            const char done = 1;
            if (first && write(progress[1], &done, 1) != 1) _exit(3);
        }
    }
    close(progress[1]);
    char done = 0;
    ASSERT_EQ(read(progress[0], &done, 1), 1);
    usleep(std::uniform_int_distribution<useconds_t>(0, maxDelay)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(progress[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child failed early";
}

// A writer killed at random moments: the target must hold exactly one version.
TEST_F(AtomicReplace, KilledWriterLeavesOldOrNewContent)
{
    const std::string first(4 << 20, 'a');
    const std::string second(4 << 20, 'b');
    ReplaceFileAtomically(target, first);
    for (int round = 0; round < 6; ++round) {
        bool useSecond = true;
        KillWhileRepeating(
            [&] {
                ReplaceFileAtomically(target, useSecond ? second : first);
                useSecond = !useSecond;
            },
            20000);
        const std::string now = ReadBytes(target);
        EXPECT_TRUE(now == first || now == second)
            << "round " << round << ", " << now.size() << " bytes";
    }
}

// A program saving its placement, killed at random moments: the four values are always
// those of one save, and the rest of the file is whole. The padding makes each save slow
// enough for kills to land inside it.
TEST_F(AtomicReplace, KilledSaveLeavesTheFourValuesOfOneSave)
{
    const std::string padding = "; " + std::string(1 << 20, 'p') + "\n";
    const std::string other = folder / "other-name.ini";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        WriteBytes(target, padding + "[Form]\nX=0\nY=0\nW=0\nH=0\n");
        if (linked) fs::create_hard_link(target, other);
        for (int round = 0; round < 12; ++round) {
            KillWhileRepeating(
                [&] {
                    TIniFile ini(target);
                    const int base = ini.ReadInteger("Form", "X", -1) + 1;
                    for (const char* key : {"X", "Y", "W", "H"})
                        ini.WriteInteger("Form", key, base);
                    ini.UpdateFile();
                },
                30000);
            const TIniFile now(target);
            const int x = now.ReadInteger("Form", "X", -1);
            SCOPED_TRACE("round " + std::to_string(round) + ", X=" + std::to_string(x));
            EXPECT_GT(x, 0);
            EXPECT_EQ(now.ReadInteger("Form", "Y", -1), x);
            EXPECT_EQ(now.ReadInteger("Form", "W", -1), x);
            EXPECT_EQ(now.ReadInteger("Form", "H", -1), x);
            EXPECT_TRUE(now.text().starts_with(padding));
            if (linked) {
                EXPECT_EQ(ReadBytes(other), ReadBytes(target)) << "one file, two names";
            }
        }
        fs::remove(other);
    }
}

} // namespace
} // namespace calc
