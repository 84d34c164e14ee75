/*
 * Checks that TemporaryName and IsTemporaryName agree: the name it builds is recognised, all-zero
 * numbers included, and no name from kTemporaryLookAlikes is taken for one.
 */
#include "TemporaryFiles.h"

#include "TemporaryLookAlikes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace calc
{
namespace
{

TEST(LeftoverSweep, NamesHaveExactlyTheShapeTheReplacementGives)
{
    EXPECT_EQ(TemporaryName("calc.ini", 41, 7, 123456), ".calc.ini.tmp-41-7-123456");
    EXPECT_TRUE(IsTemporaryName(".calc.ini.tmp-41-7-123456", "calc.ini"));
    EXPECT_TRUE(IsTemporaryName(".calc.ini.tmp-0-0-0", "calc.ini"));
    // Streaming the name shows which look-alike was wrongly accepted.
    for (const std::string_view name : kTemporaryLookAlikes) {
        EXPECT_FALSE(IsTemporaryName(name, "calc.ini")) << name;
    }
}

} // namespace
} // namespace calc
