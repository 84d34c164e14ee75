// The placement file saved by processes that are killed at random moments or that race
// each other: forked copies of the save, slow enough to run beside the killed-save suite.
#include "AtomicFile.h"
#include "TIniFile.h"

#include "FileBytes.h"
#include "FolderListing.h"
#include "RepeatedKills.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace calc
{
namespace
{

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class ForkedSaves : public testing::Test
{
protected:
    TempFolder folder;
    const std::string path = folder / "calc.ini";
};

// A writer killed at random moments: the path must hold exactly one version, and the
// next save leaves nothing beside it.
TEST_F(ForkedSaves, KilledWriterLeavesOldOrNewContent)
{
    const std::string first(4 << 20, 'a');
    const std::string second(4 << 20, 'b');
    ReplaceFileAtomically(path, first);
    for (int round = 0; round < 6; ++round) {
        bool useSecond = true;
        KillWhileRepeating(
            [&] {
                ReplaceFileAtomically(path, useSecond ? second : first);
                useSecond = !useSecond;
            },
            20000);
        const std::string now = ReadBytes(path);
        EXPECT_TRUE(now == first || now == second)
            << "round " << round << ", " << now.size() << " bytes";
        ReplaceFileAtomically(path, first);
        EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"}) << "round " << round;
    }
}

// A program saving its placement, killed at random moments: the four values are always
// those of one save, and the rest of the file is whole. The padding makes each save slow
// enough for kills to land inside it. A second name keeps the file it had.
TEST_F(ForkedSaves, KilledSaveLeavesTheFourValuesOfOneSave)
{
    // Just under the largest file a read takes.
    const std::string padding = "; " + std::string((1 << 20) - 64, 'p') + "\n";
    const std::string original = padding + "[Form]\nX=0\nY=0\nW=0\nH=0\n";
    const std::string other = folder / "other-name.ini";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        WriteBytes(path, original);
        if (linked) fs::create_hard_link(path, other);
        for (int round = 0; round < 12; ++round) {
            KillWhileRepeating(
                [&] {
                    TIniFile ini(path);
                    const int base = ini.ReadInteger("Form", "X", -1) + 1;
                    for (const char* key : {"X", "Y", "W", "H"})
                        ini.WriteInteger("Form", key, base);
                    ini.UpdateFile();
                },
                30000);
            const TIniFile now(path);
            const int x = now.ReadInteger("Form", "X", -1);
            SCOPED_TRACE("round " + std::to_string(round) + ", X=" + std::to_string(x));
            EXPECT_GT(x, 0);
            EXPECT_EQ(now.ReadInteger("Form", "Y", -1), x);
            EXPECT_EQ(now.ReadInteger("Form", "W", -1), x);
            EXPECT_EQ(now.ReadInteger("Form", "H", -1), x);
            EXPECT_TRUE(ReadBytes(path).starts_with(padding));
            if (linked) {
                EXPECT_EQ(ReadBytes(other), original);
            }
        }
        fs::remove(other);
    }
}

// Two copies of the program closing at the same moment, on a file with one name and on one
// with two: each name holds one complete file afterwards, the saved name one of the two
// saves' (the other save may fail), and nothing is left beside it. The copies start
// together so that their renames fall close.
TEST_F(ForkedSaves, TwoInstancesSavingAtOnceLeaveCompleteFiles)
{
    const std::string padding = "; " + std::string(64 << 10, 'p') + "\n";
    const auto content = [&](int value) {
        const std::string v = std::to_string(value);
        return padding + "[Form]\nX=" + v + "\nY=" + v + "\nW=" + v + "\nH=" + v + "\n";
    };
    const std::string other = folder / "other-name.ini";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            fs::remove(other);
            WriteBytes(path, content(0));
            if (linked) fs::create_hard_link(path, other);
            int start[2];
            ASSERT_EQ(pipe(start), 0);
            pid_t children[2];
            for (int id = 1; id <= 2; ++id) {
                children[id - 1] = fork();
                ASSERT_GE(children[id - 1], 0);
                if (children[id - 1] != 0) continue;
                close(start[1]);
                char go = 0;
                if (read(start[0], &go, 1) != 0) _exit(3);
                try {
                    TIniFile ini(path);
                    for (const char* key : {"X", "Y", "W", "H"}) ini.WriteInteger("Form", key, id);
                    ini.UpdateFile();
                } catch (const AtomicFileError&) {
                    _exit(1);
                }
                _exit(0);
            }
            close(start[0]);
            close(start[1]); // both copies go
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
            }
            // Whichever save reported a failure (a destructor tries once more unseen), the file
            // holds one of the two, never the old content.
            const std::string now = ReadBytes(path);
            EXPECT_TRUE(now == content(1) || now == content(2)) << now.size() << " bytes";
            if (linked) {
                EXPECT_EQ(ReadBytes(other), content(0));
                EXPECT_EQ(FolderListing(folder.path()),
                          (std::vector<std::string>{"calc.ini", "other-name.ini"}));
            } else {
                EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"calc.ini"});
            }
        }
    }
}

} // namespace
} // namespace calc
