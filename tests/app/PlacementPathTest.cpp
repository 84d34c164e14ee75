// Where the built program keeps its placement: beside itself, whatever bytes its folder's
// name holds and whatever folder it was started from, and never in the working folder.
#include "CalculatorRun.h"
#include "FileBytes.h"
#include "FolderListing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

TEST(PlacementPath, TheFileLiesBesideTheProgram)
{
    struct Case {
        const char* row;
        std::string programFolder;
        bool replacedWhileRunning; // as a rebuild replaces it
    };
    const std::vector<Case> cases = {
        {"a folder in UTF-8", "caf\xC3\xA9", false},
        {"a folder in Latin-1", "caf\xE9", false},
        {"the program file replaced while it runs", "bin", true},
    };
    const CalculatorRuns runs = StartUntilEachHandlesSigterm(cases, [](const Case& c) {
        return CalculatorStart{{"QT_QPA_PLATFORM=offscreen"}, {}, c.programFolder, "started-here"};
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].replacedWhileRunning) continue;
        const std::filesystem::path program = runs[i]->folder().path() / "bin/calculator";
        std::filesystem::remove(program);
        std::filesystem::copy_file(CALCULATOR_BINARY, program);
    }
    for (const auto& run : runs) kill(run->pid(), SIGTERM);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        EXPECT_EQ(runs[i]->Wait(std::chrono::seconds(10)), 0) << runs[i]->Output();
        const std::filesystem::path folder = runs[i]->folder().path();
        EXPECT_TRUE(
            ReadBytes(folder / cases[i].programFolder / "calculator.ini").starts_with("[Form]\n"));
        EXPECT_EQ(FolderListing(folder / "started-here"), std::vector<std::string>{});
    }
}

} // namespace
