#include "LeadingDigitExponent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace calc
{
namespace
{

struct ExponentCase {
    const char* name;
    std::string number;
    std::optional<std::int64_t> exponent;
};

class LeadingDigit : public testing::TestWithParam<ExponentCase>
{
};

TEST_P(LeadingDigit, StandsAtItsPowerOfTen)
{
    const ExponentCase& c = GetParam();
    EXPECT_EQ(LeadingDigitExponent(c.number), c.exponent) << c.number;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingDigit,
    testing::Values(
        ExponentCase{"One", "1", 0}, ExponentCase{"TwoIntegerDigits", "12.5", 1},
        ExponentCase{"LeadingZerosDoNotCount", "0007", 0},
        ExponentCase{"FirstFractionDigit", "0.5", -1}, ExponentCase{"ZerosAfterPoint", ".04", -2},
        ExponentCase{"ExponentAdds", "3e5", 5}, ExponentCase{"PlusSignedExponent", "3E+5", 5},
        ExponentCase{"ExponentSubtracts", "0.001e-5", -8},
        // 123.4e306 is 1.234e308: the first digit is worth 10^308.
        ExponentCase{"BothTogether", "123.4e306", 308}, ExponentCase{"PointLast", "5.e-1", -1},
        // 10^-1 x 10^1 = 1: just large enough to count as too large when out of range.
        ExponentCase{"CancelToZero", "0.1e1", 0},
        ExponentCase{"AllZeros", "000.000e400", std::nullopt},
        ExponentCase{"HugeExponentSaturates", "1e99999999999999999999", kExponentLimit},
        ExponentCase{"HugeNegativeExponentSaturates", "1e-99999999999999999999", -kExponentLimit},
        // The cut keeps the digits' place: far fraction digits against a saturated exponent.
        ExponentCase{"SaturatedExponentKeepsThePlace", "0.00001e99999999999999999999",
                     kExponentLimit - 5}),
    [](const testing::TestParamInfo<ExponentCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace calc
