#include "TIniFile.h"

#include "FileBytes.h"
#include "FolderListing.h"
#include "IniWriteError.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace calc
{
namespace
{

namespace fs = std::filesystem;

class TIniFileTest : public testing::Test
{
protected:
    TempFolder folder;
    const std::string path = folder / "calc.ini";

    static void SavePlacement(TIniFile& ini)
    {
        ini.WriteInteger("Form", "X", 10);
        ini.WriteInteger("Form", "Y", -20);
        ini.WriteInteger("Form", "W", 300);
        ini.WriteInteger("Form", "H", 2147483647);
    }
};

TEST_F(TIniFileTest, MissingFileIsCreatedAndReadsBack)
{
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "X", -1), -1);
    SavePlacement(ini);
    const std::string expected = "[Form]\nX=10\nY=-20\nW=300\nH=2147483647\n";
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(ini.Text(), expected);

    const TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("Form", "X", 0), 10);
    EXPECT_EQ(again.ReadInteger("form", "y", 0), -20);
    EXPECT_EQ(again.ReadInteger("Form", "H", 0), 2147483647);
}

TEST_F(TIniFileTest, ReadsValuesWithoutSurroundingSpaces)
{
    WriteBytes(path, "[Form]\r\nX = 12  \r\nY=\t$1F\r\nW=12abc\r\nH=\r\nName =  a b \r\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "X", -1), 12);
    EXPECT_EQ(ini.ReadInteger("Form", "Y", -1), 31);
    EXPECT_EQ(ini.ReadInteger("Form", "W", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Form", "H", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Form", "Gone", -1), -1);
    EXPECT_EQ(ini.ReadString("Form", "Name"), "a b");
    EXPECT_EQ(ini.ReadString("Form", "H"), "");
    EXPECT_EQ(ini.ReadString("Form", "Gone"), std::nullopt);
    EXPECT_EQ(ini.ReadString("Form", "Gone", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadString("Form", "Name", "fallback"), "a b");
}

TEST_F(TIniFileTest, SavingRewritesOnlyThePlacementOnDisk)
{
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
    EXPECT_EQ(ini.Text(), ReadBytes(path));
}

TEST_F(TIniFileTest, ReadOnlyFileStaysAsItWasOnDiskAndInMemory)
{
    const std::string original = "[Form]\nX=1\n";
    WriteBytes(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    TIniFile ini(path);
    EXPECT_THROW(ini.WriteInteger("Form", "X", 99), IniWriteError);
    EXPECT_EQ(ini.ReadInteger("Form", "X", 0), 1);
    EXPECT_EQ(ini.Text(), original);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"calc.ini"});
}

TEST_F(TIniFileTest, UnreadablePathsOpenEmptyAndAreNeverWritten)
{
    fs::create_directory(folder.path() / "dir");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    WriteBytes(folder / "plain", "file");
    for (const std::string name : {"dir", "fifo", "missing/calc.ini", "plain/calc.ini"}) {
        TIniFile ini(folder / name); // a FIFO must not block here
        EXPECT_EQ(ini.Text(), "") << name;
        EXPECT_THROW(ini.WriteInteger("Form", "X", 1), IniWriteError) << name;
        EXPECT_EQ(ini.Text(), "") << name;
    }
    EXPECT_TRUE(fs::is_directory(folder.path() / "dir"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "dir"));
    EXPECT_TRUE(fs::is_fifo(folder.path() / "fifo"));
    EXPECT_EQ(ReadBytes(folder / "plain"), "file");
}

TEST_F(TIniFileTest, FileThatCannotBeReadIsNeverOverwritten)
{
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const std::string original = "[Form]\nX=1\n";
    WriteBytes(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    TIniFile ini(path);
    EXPECT_EQ(ini.Text(), "");
    EXPECT_THROW(ini.WriteInteger("Form", "X", 2), IniWriteError);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), original);
}

} // namespace
} // namespace calc
