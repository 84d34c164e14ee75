/*
 * Tests TIniFile against real files in a temporary folder: what it reads back, and what reaches
 * the disk. Writes stay in memory until UpdateFile or the object's release. A save replaces the
 * file (a new inode) and only happens when a value changed. The ReadAndSave fixture gives each
 * test a fresh folder and path, and a fixed placement that SavePlacement writes. Tests then
 * compare bytes on disk, inodes and folder listings. Other cases check that files TIniFile cannot
 * read whole are never written, and that files beside the placement file are never read.
 */
#include "TIniFile.h"

#include "AtomicFile.h"
#include "FileBytes.h"
#include "FolderListing.h"
#include "HandWrittenFiles.h"
#include "TempFolder.h"
#include "TemporaryLookAlikes.h"
#include "Utf16Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
using namespace std::string_literals;

// A failed stat yields 0, so a missing file reads as inode 0. Comparing inodes tells a replacement
// (new inode) from an in-place write or no write at all.
ino_t InodeOf(const std::string& path)
{
    struct stat info {
    };
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class ReadAndSave : public testing::Test
{
protected:
    TempFolder folder;
    const std::string path = folder / "calc.ini";

    // In kPlacementKeys order X, Y, W, H, as the expected bytes "X=10\nY=-20\nW=300\nH=2147483647"
    // show. H is the largest 32-bit value, so its digits must be written in full.
    static constexpr Placement kSaved = {10, -20, 300, 2147483647};

    static void SavePlacement(TIniFile& ini)
    {
        // Indexes kSaved with the same k as kPlacementKeys, so the two must have the same length.
        for (std::size_t k = 0; k < kPlacementKeys.size(); ++k) {
            ini.WriteInteger("Form", kPlacementKeys[k], kSaved[k]);
        }
    }
};

TEST_F(ReadAndSave, MissingFileIsCreatedOnUpdateAndReadsBack)
{
    TIniFile ini(path);
    // A missing file reads as empty, so the default -1 comes back.
    EXPECT_EQ(ini.ReadInteger("Form", "X", -1), -1);
    SavePlacement(ini);
    EXPECT_EQ(ini.ReadInteger("Form", "Y", 0), -20);
    EXPECT_FALSE(fs::exists(path)) << "writes stay in memory until the update";
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path), "[Form]\nX=10\nY=-20\nW=300\nH=2147483647\n");

    const TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("Form", "X", 0), 10);
    // "form" and "y" find "Form" and "Y": section and key lookups ignore case.
    EXPECT_EQ(again.ReadInteger("form", "y", 0), -20);
    EXPECT_EQ(again.ReadInteger("Form", "H", 0), 2147483647);
}

// Four writes are one replacement: the file keeps its old inode until the object saves, once.
TEST_F(ReadAndSave, ReleaseSavesAllWritesInOneReplacement)
{
    WriteBytes(path, "[Form]\nX=1\nY=2\nW=3\nH=4\n");
    const ino_t before = InodeOf(path);
    {
        TIniFile ini(path);
        SavePlacement(ini);
        // While the object lives, the four writes leave the file and its inode untouched.
        EXPECT_EQ(InodeOf(path), before);
        EXPECT_EQ(ReadBytes(path), "[Form]\nX=1\nY=2\nW=3\nH=4\n");
    }
    // The release alone saved, as one new file: a new inode holding all four values.
    EXPECT_NE(InodeOf(path), before);
    EXPECT_EQ(ReadBytes(path), "[Form]\nX=10\nY=-20\nW=300\nH=2147483647\n");

    const ino_t saved = InodeOf(path);
    {
        TIniFile ini(path);
        SavePlacement(ini); // the same values: nothing to save
        ini.UpdateFile();
    }
    // Rewriting the values already there marks nothing as changed, so neither UpdateFile nor the
    // release replaces the file, and no leftover appears beside it.
    EXPECT_EQ(InodeOf(path), saved);
    EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"calc.ini"});
}

TEST_F(ReadAndSave, ReadsIntegersWithoutSurroundingSpacesOrQuotes)
{
    // Traced: "X = 12  " is trimmed to 12. "\t$1F" is hex, 31. "12abc" and an empty H fall back to
    // the default. "'0x10'" loses its matching quotes and reads 16. "\"12'" keeps its mismatched
    // quotes, and "\"\"" leaves nothing, so both give the default.
    WriteBytes(path, "[Form]\r\nX = 12  \r\nY=\t$1F\r\nW=12abc\r\nH=\r\nName =  a b \r\n"
                     "Q=\" a b \"\r\nR='0x10'\r\nS=\"12'\r\nT=\"\"\r\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "X", -1), 12);
    EXPECT_EQ(ini.ReadInteger("Form", "Y", -1), 31);
    EXPECT_EQ(ini.ReadInteger("Form", "W", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Form", "H", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Form", "Gone", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Form", "R", -1), 16);
    EXPECT_EQ(ini.ReadInteger("Form", "S", -1), -1) << "quotes that do not match stay";
    EXPECT_EQ(ini.ReadInteger("Form", "T", -1), -1);
}

// The hand-written files, and files for the integer rule and the encoding guess, bytes in:
// the values they hold and the bytes a save leaves.
TEST_F(ReadAndSave, HandWrittenFormsReadTheirValuesAndKeepEveryOtherByte)
{
    // The 32-bit limits read in decimal, hex and $ forms, and one past them gives the defaults.
    // The UTF-8 mark stays. Markless UTF-16 bytes are kept untouched, and the save appends a new
    // [Form] section after them.
    const HandWrittenFile own[] = {
        {"32-bit boundaries",
         FileEncoding::Bytes,
         u"[Form]\nX=-2147483648\nY=2147483647\nW=-0x80000000\nH=$7FFFFFFF\n",
         {-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647},
         u"[Form]\nX={X}\nY={Y}\nW={W}\nH={H}\n"},
        {"just beyond the boundaries", FileEncoding::Bytes,
         u"[Form]\nX=-2147483649\nY=2147483648\nW=$80000000\n", kPlacementDefaults,
         u"[Form]\nX={X}\nY={Y}\nW={W}\nH={H}\n"},
        {"UTF-8 mark stays 8-bit", FileEncoding::Bytes, u"\xEF\xBB\xBF[Form]\nX=\xE9\n",
         kPlacementDefaults, u"\xEF\xBB\xBF[Form]\nX={X}\nY={Y}\nW={W}\nH={H}\n"},
        {"UTF-16 without its mark is not guessed at", FileEncoding::Bytes,
         u"[\0F\0o\0r\0m\0]\0\n\0X\0=\0001\0\n\0"s, kPlacementDefaults,
         u"[\0F\0o\0r\0m\0]\0\n\0X\0=\0001\0\n\0\n[Form]\nX={X}\nY={Y}\nW={W}\nH={H}"s},
    };
    std::vector<HandWrittenFile> files = HandWrittenFiles();
    files.insert(files.end(), std::begin(own), std::end(own));
    for (const HandWrittenFile& file : files) {
        SCOPED_TRACE(file.name);
        WriteBytes(path, BytesBefore(file));
        {
            TIniFile ini(path);
            for (std::size_t k = 0; k < kPlacementKeys.size(); ++k) {
                // Reading with kPlacementDefaults as defaults makes a rejected or missing value
                // show as that default in file.values.
                EXPECT_EQ(ini.ReadInteger("Form", kPlacementKeys[k], kPlacementDefaults[k]),
                          file.values[k])
                    << kPlacementKeys[k];
            }
            SavePlacement(ini);
            ini.UpdateFile();
        }
        EXPECT_EQ(ReadBytes(path), BytesAfter(file, kSaved));
    }
}

TEST_F(ReadAndSave, SavingRewritesOnlyThePlacementOnDisk)
{
    // The section is "[FORM]" and its key "x = 1   ". H holds no number, Y and W are missing, and
    // the file has a mark, CRLF line ends and no final line end.
    WriteBytes(path, "\xEF\xBB\xBF; settings\r\n"
                     "[General]\r\n"
                     "Digits=15\r\n"
                     "\r\n"
                     "[FORM]\r\n"
                     "x = 1   \r\n"
                     "H=oops\r\n"
                     "\r\n"
                     "[Other]\r\n"
                     "X=5");
    TIniFile ini(path);
    SavePlacement(ini);
    ini.UpdateFile();
    // Only the values change: "x = 10   " keeps its key spelling and spaces. Y and W are appended
    // after the section's last key, before its blank line, with CRLF. The mark, [Other] and the
    // missing final line end stay as they were.
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF; settings\r\n"
                               "[General]\r\n"
                               "Digits=15\r\n"
                               "\r\n"
                               "[FORM]\r\n"
                               "x = 10   \r\n"
                               "H=2147483647\r\n"
                               "Y=-20\r\n"
                               "W=300\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "X=5");
}

TEST_F(ReadAndSave, ReadOnlyFileStaysAsItWasOnDisk)
{
    const std::string original = "[Form]\nX=1\n";
    WriteBytes(path, original);
    // Only the file is made read-only; the folder stays writable. The save still refuses, so it
    // goes by the file's own mode.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    {
        TIniFile ini(path);
        ini.WriteInteger("Form", "X", 99);
        EXPECT_THROW(ini.UpdateFile(), AtomicFileError);
        EXPECT_EQ(ini.ReadInteger("Form", "X", 0), 99) << "the change stays in memory";
    } // releasing tries once more, quietly
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"calc.ini"});
}

TEST_F(ReadAndSave, UnreadablePathsOpenEmptyAndAreNeverWritten)
{
    fs::create_directory(folder.path() / "dir");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    WriteBytes(folder / "plain", "file");
    // Each name fails a different way: a directory, a FIFO, a path under a missing folder, and a
    // path under a plain file. Afterwards the checks below show that nothing was created or
    // changed at any of them.
    for (const std::string name : {"dir", "fifo", "missing/calc.ini", "plain/calc.ini"}) {
        TIniFile ini(folder / name); // a FIFO must not block here
        EXPECT_EQ(ini.ReadInteger("Form", "X", -1), -1) << name;
        // What was read and failed is refused at once; a missing folder when saving.
        EXPECT_THROW(
            {
                ini.WriteInteger("Form", "X", 1);
                ini.UpdateFile();
            },
            AtomicFileError)
            << name;
    }
    EXPECT_TRUE(fs::is_directory(folder.path() / "dir"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "dir"));
    EXPECT_TRUE(fs::is_fifo(folder.path() / "fifo"));
    EXPECT_EQ(ReadBytes(folder / "plain"), "file");
}

// A file far larger than any placement file is left alone like an unreadable one, known from
// its size before a byte is read: a 2 GiB file (a hole) costs the start nothing. A save that
// would grow a file past that size leaves it as it is: the next start would not read it.
TEST_F(ReadAndSave, FileBeyondOneMebibyteIsNeitherReadNorWritten)
{
    const std::string placement = "[Form]\nX=5\n";
    struct Case {
        const char* row;
        off_t size;
        bool read;
        // Defaults for most cases: write "6" over "5", a file of the same size, and expect the
        // save to succeed.
        const char* written = "6";
        bool saved = true;
    };
    for (const Case& c : {
             // 1 MiB is 1048576 bytes. At exactly that size the file is read. Writing "66" over
             // "5" would make it 1048577 bytes, so that save throws. One byte short, the same
             // write fills it to exactly 1 MiB and saves.
             Case{"exactly 1 MiB", off_t{1} << 20, true},
             Case{"exactly 1 MiB, a save that would grow it", off_t{1} << 20, true, "66", false},
             Case{"a byte short, a save that fills it", (off_t{1} << 20) - 1, true, "66", true},
             Case{"one byte more", (off_t{1} << 20) + 1, false},
             Case{"2 GiB, mostly a hole", off_t{2} << 30, false},
         }) {
        SCOPED_TRACE(c.row);
        // The comment runs on in a hole, zero bytes, to the file's last byte.
        WriteBytes(path, placement + "; ");
        // Truncating past the written "; " fills the rest with a hole of zero bytes. The appended
        // '\n' then makes the size exactly c.size, and the placement stays at the head.
        ASSERT_EQ(truncate(path.c_str(), c.size - 1), 0);
        std::ofstream(path, std::ios::binary | std::ios::app) << '\n';
        ASSERT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(c.size));
        const auto started = std::chrono::steady_clock::now();
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("Form", "X", -1), c.read ? 5 : -1);
        if (c.read) {
            const std::string before = ReadBytes(path);
            ini.WriteString("Form", "X", c.written);
            if (c.saved) {
                ini.UpdateFile();
            } else {
                EXPECT_THROW(ini.UpdateFile(), AtomicFileError);
            }
            const int now = TIniFile(path).ReadInteger("Form", "X", -1);
            EXPECT_EQ(now, c.saved ? std::stoi(c.written) : 5);
            if (!c.saved) {
                EXPECT_TRUE(ReadBytes(path) == before) << "the file changed";
            }
        } else {
            // Under a second for a 2 GiB file shows that the size alone decided, before its
            // contents were read.
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
            // A file that was not read refuses the write itself, before any UpdateFile.
            EXPECT_THROW(ini.WriteInteger("Form", "X", 6), AtomicFileError);
            EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(c.size));
            std::ifstream start(path, std::ios::binary);
            std::string head(placement.size(), '\0');
            start.read(head.data(), static_cast<std::streamsize>(head.size()));
            // The placement still heads the file, so neither the open nor the refused write
            // touched it.
            EXPECT_EQ(head, placement);
        }
    }
}

// Half a code unit cannot be written back as it was, so such a file is never written.
TEST_F(ReadAndSave, Utf16FileWithAnOddByteCountIsNeverWritten)
{
    // One trailing byte makes the count odd. The file then reads as unreadable, as the default 7
    // below shows, and the write is refused.
    const std::string original = Utf16Bytes(u"[Form]\nX=1\n", false) + "\x0A";
    WriteBytes(path, original);
    {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("Form", "X", 7), 7);
        EXPECT_THROW(ini.WriteInteger("Form", "X", 2), AtomicFileError);
    }
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(ReadAndSave, Utf16FileTakesOnlyUtf8Values)
{
    WriteBytes(path, Utf16Bytes(u"[Form]\n", true));
    TIniFile ini(path);
    // "\xFF" is not valid UTF-8, so the write throws before anything is stored. The valid "電卓" is
    // then saved in the file's UTF-16 form.
    EXPECT_THROW(ini.WriteString("Form", "Name", "\xFF"), std::invalid_argument);
    ini.WriteString("Form", "Name", "電卓");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path), Utf16Bytes(u"[Form]\nName=電卓\n", true));
}

TEST_F(ReadAndSave, FileThatCannotBeReadIsNeverOverwritten)
{
    // Root could still read the file under mode 0200, so the refusal would not happen.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const std::string original = "[Form]\nX=1\n";
    WriteBytes(path, original);
    // The file is writable but not readable, so its contents are unknown. Writing it is refused so
    // that it cannot lose them.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "X", -1), -1);
    EXPECT_THROW(ini.WriteInteger("Form", "X", 2), AtomicFileError);
    // Read permission comes back only so the test can compare the bytes.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), original);
}

// Nothing beside the file is read at the start, however much it looks like a save's copy:
// an older version's rewrite copy, a save's leftovers. None of them changes what is read,
// and each stays as it was, a folder of such a name included, which a save then ignores.
TEST_F(ReadAndSave, NoFileBesideThePlacementFileIsRead)
{
    const std::string original = "[Form]\nX=1\nY=2\nW=300\nH=200\n";
    const std::string other = folder / "other-name.ini";
    WriteBytes(path, original);
    fs::create_hard_link(path, other);
    const std::string copy = "[Form]\nX=9\nY=9\nW=9\nH=9\n";
    std::vector<std::string> planted(std::begin(kTemporaryLookAlikes),
                                     std::end(kTemporaryLookAlikes));
    planted.push_back(".calc.ini.new");
    for (const std::string& name : planted) WriteBytes(folder / name, copy);
    // A folder named like a rewrite copy of the other name, which the later save through that name
    // must get past.
    fs::create_directory(folder.path() / ".other-name.ini.rewrite");
    const std::vector<std::string> before = FolderListing(folder.path());

    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "X", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Form", "H", -1), 200);
    const TIniFile throughOther(other);
    EXPECT_EQ(throughOther.ReadInteger("Form", "W", -1), 300);
    EXPECT_EQ(FolderListing(folder.path()), before);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(ReadBytes(other), original);
    for (const std::string& name : planted) EXPECT_EQ(ReadBytes(folder / name), copy) << name;

    TIniFile saving(other);
    saving.WriteInteger("Form", "X", 5);
    saving.UpdateFile();
    // The save through other-name.ini replaces only that name. The new file breaks the hard link,
    // so calc.ini keeps its original bytes.
    EXPECT_EQ(TIniFile(other).ReadInteger("Form", "X", -1), 5);
    EXPECT_EQ(ReadBytes(path), original);
}

} // namespace
} // namespace calc
