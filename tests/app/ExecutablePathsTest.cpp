/*
 * Checks that PathWithIniExtension replaces only the last extension of the file name with ".ini",
 * or appends ".ini" when there is none. Dots in folder names are left alone, and the path's bytes
 * pass through unchanged even when they are not UTF-8.
 */
#include "ExecutablePaths.h"

#include <gtest/gtest.h>

namespace calc
{
namespace
{

TEST(ExecutablePaths, OnlyTheFileNamesLastExtensionGivesWayToIni)
{
    struct Case {
        const char* row;
        const char* executable;
        const char* settings;
    };
    for (const Case& c : {
             Case{"no extension", "/opt/calc/calculator", "/opt/calc/calculator.ini"},
             Case{"one extension", "/opt/calc/calculator.bin", "/opt/calc/calculator.ini"},
             Case{"several dots", "/opt/calc/calculator.v2.bin", "/opt/calc/calculator.v2.ini"},
             Case{"dot in a folder name", "/opt/calc.d/calculator", "/opt/calc.d/calculator.ini"},
             Case{"leading dot", "/opt/calc/.calculator", "/opt/calc/.ini"},
             Case{"trailing dot", "/opt/calc/calculator.", "/opt/calc/calculator.ini"},
             Case{"no folder", "calculator.exe", "calculator.ini"},
             Case{"a folder not in UTF-8", "/home/caf\xE9/calculator",
                  "/home/caf\xE9/calculator.ini"},
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(PathWithIniExtension(c.executable), c.settings);
    }
}

} // namespace
} // namespace calc
