/*
 * Table test of ParseIniInteger. It expects an int for text that is wholly a decimal or hex number
 * within the signed 32-bit range, and nullopt for everything else.
 */
#include "IniInteger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace calc
{
namespace
{

// An expected value of nullopt means the text must be rejected.
struct IntegerCase {
    std::string_view text;
    std::optional<int> expected;
};

TEST(IntegerRule, ReadsDecimalAndHexWithinInt32AndRejectsTheRest)
{
    // One sign may come first. Hex is marked by 0x, 0X or $, and leading zeros are allowed. The
    // range is checked on the signed value, so 0x80000000 fails while -0x80000000 passes. The
    // minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in int
    // before negation.
    const IntegerCase cases[] = {
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x200", 0x200},
        {"0X1f", 0x1F},
        {"$200", 0x200},
        {"$fF", 0xFF},
        {"-$10", -16},
        {"+0x10", 16},
        {"0x7FFFFFFF", 0x7FFFFFFF},
        {"-0x80000000", -2147483647 - 1},
        {"00000000000000000000042", 42},
        // Out of range, including hex that would only fit unsigned.
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        // Not a number as a whole; spaces belong to the line format, not to the number.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"- 5", std::nullopt},
        {"$-5", std::nullopt},
        {"0x0x5", std::nullopt},
        {"$0x5", std::nullopt},
        {"0xG", std::nullopt},
        {"12.0", std::nullopt},
        {std::string_view("1\0", 2), std::nullopt},
        {"\xff", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes make empty text or edge spaces visible in a failure message.
        EXPECT_EQ(ParseIniInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace calc
