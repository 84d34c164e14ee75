// A save killed at each of its file-system calls in turn. The probe saves once under strace
// to list its calls; then, for each call, a fresh copy of the files is saved again and strace
// kills the probe with SIGKILL as it enters that call. After each kill every name of the file
// must hold its old or its new complete content, and the next save must leave nothing beside
// the file.
#include "ChildProcess.h"
#include "FileBytes.h"
#include "FolderListing.h"
#include "TempFolder.h"
#include "TemporaryLookAlikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <csignal>
#include <cstdlib>

namespace calc
{
namespace
{

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Runs a program to its end, its output and errors to the null device: its exit code, or 128
// + the signal that ended it (strace ends itself with the signal that ended the traced
// program, so a kill reads the same through it).
int RunProgram(const std::vector<std::string>& argv)
{
    ChildSetup setup;
    setup.args = argv;
    // In the sanitizer build: the leak check cannot run under strace, and fails the probe.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setup.environment = {"ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0"};
    setup.errors = Stream::Null;
    return Run(std::move(setup)).exitCode;
}

// One line of strace's output: the call's name, which of the calls of that name it is, and
// the quoted arguments (names of files, bytes written), which the same call shows on every run
// but for the numbers in them (a process id in a file name): each run of digits reads "#".
struct Call {
    std::string name;
    int occurrence = 0;
    std::string quoted;
    bool unfinished = false; // killed on entering it
};

std::string WithoutNumbers(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            result += c;
        } else if (!result.ends_with('#')) {
            result += '#';
        }
    }
    return result;
}

std::vector<Call> ReadTrace(const std::string& path)
{
    std::vector<Call> calls;
    std::map<std::string, int> seen;
    std::istringstream lines(ReadBytes(path));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t paren = line.find('(');
        if (line.starts_with("+++") || line.starts_with("---") || paren == std::string::npos) {
            continue;
        }
        Call call;
        call.name = line.substr(0, paren);
        call.occurrence = ++seen[call.name];
        bool inside = false;
        for (std::size_t i = paren; i < line.size(); ++i) {
            if (line[i] == '"' && line[i - 1] != '\\') inside = !inside;
            if (inside || line[i] == '"') call.quoted += line[i];
        }
        call.quoted = WithoutNumbers(call.quoted);
        call.unfinished = line.ends_with("= ?");
        calls.push_back(call);
    }
    return calls;
}

const std::vector<std::string> kTraced = {"-e", "trace=%file,%desc"};

class KilledSave : public testing::Test
{
protected:
    TempFolder folder;
    const std::string path = folder / "calc.ini";
    const std::string other = folder / "other-name.ini";
    const std::string trace =
        folder.path().parent_path() / (folder.path().filename().string() + ".trace");
    const std::string oldBytes = "[Form]\nX=1\n; old " + std::string(200, 'o') + "\n";
    const std::string newBytes = "[Form]\nX=2\n; new " + std::string(300, 'n') + "\n";

    ~KilledSave() override { fs::remove(trace); }

    // The files as they are before each save.
    void Lay(std::optional<std::string> old, bool linked)
    {
        for (const std::string& name : FolderListing(folder.path())) fs::remove_all(folder / name);
        if (old) WriteBytes(path, *old);
        if (linked) fs::create_hard_link(path, other);
    }

    std::vector<std::string> Probe(const std::string& mode, const std::string& bytes) const
    {
        return {CALCULATOR_PROBE, mode, path, bytes};
    }

    // The probe under strace with these options, its calls written to the trace file.
    std::vector<std::string> UnderStrace(const std::vector<std::string>& options,
                                         const std::vector<std::string>& probe) const
    {
        std::vector<std::string> command = {"strace", "-qq", "-o", trace};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), probe.begin(), probe.end());
        return command;
    }

    // The calls the save makes on the files, in order: from its first look at the file on.
    std::vector<Call> SaveCalls(const std::string& mode)
    {
        EXPECT_EQ(RunProgram(UnderStrace(kTraced, Probe(mode, newBytes))), 0) << "uninjected save";
        std::vector<Call> calls = ReadTrace(trace);
        // The probe's own start names the file only in its arguments.
        const auto first = std::find_if(calls.begin(), calls.end(), [&](const Call& call) {
            return call.name != "execve" &&
                   call.quoted.find(WithoutNumbers(folder.path().string())) != std::string::npos;
        });
        calls.erase(calls.begin(), first);
        // Mapping memory is no file-system call.
        std::erase_if(calls, [](const Call& call) { return call.name.starts_with("mmap"); });
        return calls;
    }

    // Kills a save at each of its calls. named: on a file system without unnamed files, where
    // a killed save may leave its file beside the target, which the next save leaves alone.
    void KillAtEveryCall(const std::string& mode, std::optional<std::string> old, bool linked,
                         bool named)
    {
        Lay(old, linked);
        const std::vector<Call> calls = SaveCalls(mode);
        const Names names = linked ? Names{"calc.ini", "other-name.ini"} : Names{"calc.ini"};
        ASSERT_TRUE(ReadBytes(path) == newBytes) << "the uninjected save";
        ASSERT_EQ(FolderListing(folder.path()), names);
        ASSERT_GE(calls.size(), 8u) << "the save's calls were not found in the trace";
        const std::string files = linked ? " linked" : old ? " plain" : " new";
        RecordProperty(mode + files, static_cast<int>(calls.size()));

        for (const Call& call : calls) {
            SCOPED_TRACE(call.name + " #" + std::to_string(call.occurrence) + " " + call.quoted);
            Lay(old, linked);
            const std::string kill =
                call.name + ":signal=KILL:when=" + std::to_string(call.occurrence);
            ASSERT_EQ(RunProgram(UnderStrace({"-e", "trace=" + call.name, "--inject=" + kill},
                                             Probe(mode, newBytes))),
                      128 + SIGKILL);
            const std::vector<Call> killed = ReadTrace(trace);
            ASSERT_FALSE(killed.empty());
            EXPECT_TRUE(killed.back().unfinished && killed.back().occurrence == call.occurrence &&
                        killed.back().quoted == call.quoted)
                << "killed elsewhere: " << killed.back().name << " " << killed.back().quoted;

            const std::string now = ReadBytes(path);
            if (old) {
                EXPECT_TRUE(now == *old || now == newBytes) << now.size() << " bytes";
            } else {
                EXPECT_TRUE(!fs::exists(path) || now == newBytes) << now.size() << " bytes";
            }
            if (linked) {
                EXPECT_TRUE(ReadBytes(other) == *old) << "the other name changed";
            }
            Names after = FolderListing(folder.path());
            std::erase_if(after, [&](const std::string& name) {
                return std::find(names.begin(), names.end(), name) != names.end();
            });
            if (named) {
                EXPECT_LE(after.size(), 1u);
            } else {
                EXPECT_TRUE(after.empty() || after == Names{".calc.ini.new"});
            }

            // The next save replaces whatever the killed one left in place.
            const std::string next = "save" + mode.substr(std::min(mode.find('-'), mode.size()));
            ASSERT_EQ(RunProgram(Probe(next, "next")), 0) << "the next save";
            EXPECT_EQ(ReadBytes(path), "next");
            if (linked) {
                EXPECT_TRUE(ReadBytes(other) == *old) << "the other name changed";
            }
            Names expected = names;
            if (named) expected.insert(expected.end(), after.begin(), after.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(FolderListing(folder.path()), expected);
        }
    }
};

TEST_F(KilledSave, EveryNameHoldsOneCompleteFileAfterAKillAtAnyCall)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        KillAtEveryCall("save", oldBytes, linked, false);
    }
    SCOPED_TRACE("no file yet");
    KillAtEveryCall("create", std::nullopt, false, false);
}

TEST_F(KilledSave, WithoutUnnamedFilesAKillMayLeaveOnlyItsOwnFile)
{
    if (RunProgram(Probe("save-named", newBytes)) == 77) GTEST_SKIP() << "no seccomp filter here";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        KillAtEveryCall("save-named", oldBytes, linked, true);
    }
    SCOPED_TRACE("no file yet");
    KillAtEveryCall("create-named", std::nullopt, false, true);
}

// FAT and exFAT through FUSE offer no unnamed files, no rename flags and no links: the first
// save still makes the file, and a kill anywhere leaves at most the save's own file beside it.
TEST_F(KilledSave, OnFatThroughFuseAKillMayLeaveOnlyItsOwnFile)
{
    if (RunProgram(Probe("save-fat", newBytes)) == 77) GTEST_SKIP() << "no seccomp filter here";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        KillAtEveryCall("save-fat", oldBytes, linked, true);
    }
    SCOPED_TRACE("no file yet");
    KillAtEveryCall("create-fat", std::nullopt, false, true);
}

// What the start reads of the files, as strace sees it: the placement file and nothing
// beside it, however much it looks like a save's leftover or an older version's copy.
TEST_F(KilledSave, StartReadsNothingButThePlacementFile)
{
    Lay(oldBytes, true);
    WriteBytes(folder / ".calc.ini.new", newBytes);
    for (const std::string_view name : kTemporaryLookAlikes) {
        WriteBytes(folder / std::string(name), newBytes);
    }
    ASSERT_EQ(RunProgram(UnderStrace(kTraced, {CALCULATOR_PROBE, "read", path})), 0);
    int inFolder = 0;
    for (const Call& call : ReadTrace(trace)) {
        if (call.name == "execve" ||
            call.quoted.find(WithoutNumbers(folder.path().string())) == std::string::npos)
            continue;
        ++inFolder;
        EXPECT_EQ(call.quoted, WithoutNumbers("\"" + path + "\"")) << call.name;
    }
    EXPECT_GE(inFolder, 1) << "the placement file was not read";
}

// The same probe on file systems and kernels that answer differently.
class UnsteadyFileSystem : public KilledSave
{
};

// Some FUSE file systems (bindfs) answer ENOENT for a moment to an open of a file that another
// program renames over. Injected into the close's update of a file that stays there all along,
// it may cost the save, but never the file's other bytes.
TEST_F(UnsteadyFileSystem, AFileThatIsThereIsNeverTakenForMissing)
{
    const std::string original = "; kept\r\n[Other]\r\nK=v\r\n[Form]\r\nX=1\r\n";
    const std::string updated =
        "; kept\r\n[Other]\r\nK=v\r\n[Form]\r\nX=7\r\nY=7\r\nW=7\r\nH=7\r\n";
    WriteBytes(path, original);
    ASSERT_EQ(RunProgram(UnderStrace(kTraced, {CALCULATOR_PROBE, "update", path})), 0);
    ASSERT_EQ(ReadBytes(path), updated);
    // Which open reads the file, and how many stat calls go before it.
    const std::string quotedPath = WithoutNumbers("\"" + path + "\"");
    int open = 0;
    int statsBefore = 0;
    for (const Call& call : ReadTrace(trace)) {
        if (call.name == "openat" && call.quoted == quotedPath) {
            open = call.occurrence;
            break;
        }
        if (call.name == "newfstatat") statsBefore = call.occurrence;
    }
    ASSERT_GT(open, 0) << "the read was not found in the trace";
    const std::string firstOpen = "openat:error=ENOENT:when=" + std::to_string(open);
    const std::string statAfter = "newfstatat:error=ENOENT:when=" + std::to_string(statsBefore + 1);

    struct Case {
        const char* row;
        std::vector<std::string> injected;
        bool saved;
    };
    for (const Case& c : {
             Case{"opened at the second try", {firstOpen}, true},
             Case{"never opened, yet there", {firstOpen + "+"}, false},
             Case{"not found once: the save finds it", {firstOpen, statAfter}, false},
             Case{"not found until the new file is put in place",
                  {firstOpen, statAfter + "+"},
                  false},
         }) {
        SCOPED_TRACE(c.row);
        WriteBytes(path, original);
        std::vector<std::string> options = {"-e", "trace=openat,newfstatat"};
        for (const std::string& injection : c.injected) options.push_back("--inject=" + injection);
        EXPECT_EQ(RunProgram(UnderStrace(options, {CALCULATOR_PROBE, "update", path})),
                  c.saved ? 0 : 1);
        EXPECT_EQ(ReadBytes(path), c.saved ? updated : original);
        EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
    }
}

// Without /proc, the unnamed new file cannot be named by an ordinary user on kernels before
// 6.10 (Debian 12 runs 6.1): there the new file has a name from the start.
TEST_F(UnsteadyFileSystem, SavesWhereProcIsEmpty)
{
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "a file to replace" : "no file yet");
        Lay(existing ? std::optional(oldBytes) : std::nullopt, false);
        const int exitCode =
            RunProgram(Probe(existing ? "save-without-proc" : "create-without-proc", newBytes));
        if (exitCode == 77) GTEST_SKIP() << "no user namespace or seccomp filter here";
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(ReadBytes(path), newBytes);
        EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
    }
}

// FAT keeps no modes (fusefat refuses fchmod with ENOSYS) and no links: a save there keeps
// the file's bytes, and a first save that finds a file by then leaves it alone.
TEST_F(UnsteadyFileSystem, SavesOnFatThroughFuse)
{
    struct Case {
        const char* row;
        std::optional<std::string> old;
        const char* mode;
        int exitCode;
        std::string after;
    };
    for (const Case& c : {
             Case{"the first save", std::nullopt, "create-fat", 0, newBytes},
             Case{"a later save", oldBytes, "save-fat", 0, newBytes},
             Case{"a first save that finds a file", oldBytes, "create-fat", 1, oldBytes},
         }) {
        SCOPED_TRACE(c.row);
        Lay(c.old, false);
        const int exitCode = RunProgram(Probe(c.mode, newBytes));
        if (exitCode == 77) GTEST_SKIP() << "no seccomp filter here";
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(FolderListing(folder.path()), Names{"calc.ini"});
    }
}

} // namespace
} // namespace calc
