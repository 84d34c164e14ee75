#include "TemporaryFiles.h"

#include <gtest/gtest.h>

#include <string_view>

namespace calc
{
namespace
{

TEST(TemporaryFilesTest, NamesHaveExactlyTheShapeTheReplacementGives)
{
    EXPECT_EQ(TemporaryName("calc.ini", 41, 7, 123456), ".calc.ini.tmp-41-7-123456");
    struct Case {
        std::string_view name;
        bool temporary;
    };
    const Case cases[] = {
        {".calc.ini.tmp-41-7-123456", true},
        {".calc.ini.tmp-0-0-0", true},
        {".calc.ini.tmp-41-7-", false},
        {".calc.ini.tmp-41-7", false},
        {".calc.ini.tmp-41-7-1x", false},
        {".calc.ini.tmp-41-7-1.bak", false},
        {".calc.ini.tmp--7-1", false},
        {".calc.ini.tmp-+41-7-1", false},
        {".calc.ini.tmp-41-7-1-2", false},
        {"calc.ini.tmp-41-7-1", false},
        {".other.ini.tmp-41-7-1", false},
        {".calc.ini.TMP-41-7-1", false},
        {".calc.ini", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTemporaryName(c.name, "calc.ini"), c.temporary) << c.name;
    }
}

} // namespace
} // namespace calc
