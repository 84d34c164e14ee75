/*
 * Tests NumberText's two directions: TextToValue, which turns a typed text into a double, and
 * ValueToText, which writes a double as text with at most 15 significant digits. A malformed text
 * reads as 0 rather than failing. A text beyond the double range throws OverflowError, while
 * underflow gives +0. Written values switch to E notation below 0.0001 and from 1E15 up. A
 * separator passed to the constructor is used in every written layout and read beside the point;
 * an unusable one falls back to the point.
 */
#include "NumberText.h"

#include "DecimalSeparators.h"
#include "OverflowError.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace calc
{
namespace
{

// One reading row; name becomes the generated test's suffix through the lambda at the
// instantiation, and value must match exactly.
struct ReadCase {
    const char* name;
    std::string text;
    double value;
};

class Reading : public testing::TestWithParam<ReadCase>
{
};

TEST_P(Reading, GivesValue)
{
    const ReadCase& c = GetParam();
    const double v = NumberText().TextToValue(c.text);
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    // EXPECT_EQ treats -0 and +0 as equal, so a zero result needs its sign checked on its own;
    // even "-0" and "-1e-400" must give +0.
    if (v == 0) {
        EXPECT_FALSE(std::signbit(v)) << "no text reads as negative zero";
    }
}

// Every rejected form gives 0, the same as the empty text: spaces are allowed only before the
// sign, a tab or no-break space counts as a letter, and the comma is not the point for the default
// separator. The 400-digit rows check that long digit runs still scale to exactly 1, and exponents
// too wide for an integer must not wrap around.
INSTANTIATE_TEST_SUITE_P(
    Grammar, Reading,
    testing::Values(
        ReadCase{"Empty", "", 0}, ReadCase{"Integer", "5", 5}, ReadCase{"TrailingPoint", "5.", 5},
        ReadCase{"LeadingPoint", ".5", 0.5}, ReadCase{"LeadingSpaces", "  7", 7},
        ReadCase{"TrailingSpace", "7 ", 0}, ReadCase{"TwoPoints", "1.2.3", 0},
        ReadCase{"CommaIsNotThePoint", "1,5", 0}, ReadCase{"Exponent", "1e3", 1000},
        ReadCase{"CapitalNegativeExponent", "1E-2", 0.01}, ReadCase{"PlusExponent", "2e+2", 200},
        ReadCase{"ExponentWithoutDigits", "1e", 0}, ReadCase{"ExponentSignWithoutDigits", "1e-", 0},
        ReadCase{"LoneMinus", "-", 0}, ReadCase{"LonePlus", "+", 0}, ReadCase{"LonePoint", ".", 0},
        ReadCase{"PointThenExponent", ".e5", 0}, ReadCase{"PlusSign", "+3", 3},
        ReadCase{"MinusZero", "-0", 0}, ReadCase{"MinusZeroFraction", "-0.000", 0},
        ReadCase{"MinusValue", "-2.5", -2.5}, ReadCase{"TwoSigns", "+-3", 0},
        ReadCase{"SpaceAfterSign", "- 3", 0}, ReadCase{"TabIsNotASpace", "\t7", 0},
        ReadCase{"NoBreakSpaceIsNotASpace",
                 "\xC2\xA0"
                 "7",
                 0},
        ReadCase{"Letter", "12a", 0}, ReadCase{"Infinity", "inf", 0}, ReadCase{"NaN", "nan", 0},
        ReadCase{"Hex", "0x10", 0}, ReadCase{"LeadingZeros", "00", 0},
        ReadCase{"FullWidthDigit", "\xEF\xBC\x95", 0}, ReadCase{"UnderflowToZero", "1e-400", 0},
        ReadCase{"NegativeUnderflow", "-1e-400", 0},
        ReadCase{"Subnormal", "5e-324", std::numeric_limits<double>::denorm_min()},
        ReadCase{"LargestDouble", "1.7976931348623157e308", DBL_MAX},
        // 1.7976931348623158e308 lies below DBL_MAX + half an ulp, so it rounds to DBL_MAX.
        ReadCase{"JustBelowOverflow", "1.7976931348623158e308", DBL_MAX},
        ReadCase{"LongZeroFraction", "1." + std::string(400, '0'), 1},
        ReadCase{"LongIntegerScaledDown", "1" + std::string(400, '0') + "e-400", 1},
        ReadCase{"LongLeadingZeros", "0." + std::string(400, '0') + "1e401", 1},
        ReadCase{"ZeroMantissaHugeExponent", "0e700", 0},
        ReadCase{"ZeroMantissaExponentBeyondInt", "0e99999999999999999999", 0},
        ReadCase{"TinyExponentBeyondInt", "1e-99999999999999999999", 0},
        // The digit scan that decides between overflow and underflow starts at zeros here.
        ReadCase{"ZerosThenUnderflow", "000.0001e-99999", 0}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

// Each text's value lies above the largest double, whether through the exponent, a 310-digit
// integer, or an exponent too wide for an integer that still overflows after leading zeros.
TEST(ReadingOverflow, RaisesExactlyBeyondTheRange)
{
    const NumberText reader;
    for (const std::string& text :
         std::vector<std::string>{"1e400", "-1e400", "1.7976931348623159e308",
                                  "1" + std::string(309, '0'), "1e99999999999999999999",
                                  "0.00001e99999999999999999999", "1e631", "1e632", "0000.1e400"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(reader.TextToValue(text), OverflowError);
    }
}

// The message is compared byte for byte, so it must match the thrown text exactly, not just its
// meaning.
TEST(ReadingOverflow, MessageIsTheUsersText)
{
    try {
        NumberText().TextToValue("1e400");
        FAIL() << "no overflow";
    } catch (const OverflowError& e) {
        EXPECT_STREQ(e.what(), "浮動小数点数のオーバーフロー");
    }
}

TEST(ReadingWithLocaleSeparator, AcceptsItBesideThePoint)
{
    // With a comma separator the point still reads, but only one of the two may appear in a
    // number.
    const NumberText comma(",");
    EXPECT_EQ(comma.TextToValue("0,25"), 0.25);
    EXPECT_EQ(comma.TextToValue("0.25"), 0.25);
    EXPECT_EQ(comma.TextToValue(",5"), 0.5);
    EXPECT_EQ(comma.TextToValue("1,5e2"), 150);
    EXPECT_EQ(comma.TextToValue("1,5,5"), 0) << "one separator at most";
    EXPECT_EQ(comma.TextToValue("1.5,5"), 0) << "the point and the separator are one";
    EXPECT_EQ(comma.TextToValue(","), 0);
    // A 400-digit integer before the separator must still be seen as out of range.
    EXPECT_THROW(comma.TextToValue("1" + std::string(400, '0') + ",5"), OverflowError);

    // A separator of more than one byte has to be matched as a whole sequence.
    const NumberText momayyez("\xD9\xAB"); // U+066B ARABIC DECIMAL SEPARATOR, two bytes
    EXPECT_EQ(momayyez.TextToValue("2\xD9\xAB"
                                   "5"),
              2.5);
    // Only the first byte of the separator is present, so the text is malformed and reads as 0.
    EXPECT_EQ(momayyez.TextToValue("2\xD9"), 0) << "half a separator";
}

// The round trip is checked on text, not value: 1.0 / 3 written with 15 digits reads back as a
// different double, but that double writes the same text again.
TEST(ReadingWithLocaleSeparator, WrittenTextReadsBackAsItself)
{
    for (const std::string_view separator : kDecimalSeparators) {
        const NumberText text(separator);
        for (double v : {0.25, 1.0 / 3, -12.5, 1.5e-7, 2.5e20, 123456.789}) {
            SCOPED_TRACE(std::string(separator) + " " + std::string(text.ValueToText(v)));
            EXPECT_EQ(text.ValueToText(text.TextToValue(text.ValueToText(v))), text.ValueToText(v));
        }
    }
}

TEST(Separator, FallsBackToPointWhenUnusable)
{
    // Rejected separators: empty, a digit, a sign, an exponent letter, a space, two characters,
    // and a lone byte that is not a whole UTF-8 character.
    for (const char* bad : {"", "5", "-", "+", "e", "E", " ", "..", "ab", "\xD9", "\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(NumberText(bad).separator(), ".");
    }
    EXPECT_EQ(NumberText(",").separator(), ",");
}

struct WriteCase {
    const char* name;
    double value;
    const char* text;
};

class Writing : public testing::TestWithParam<WriteCase>
{
};

TEST_P(Writing, GivesText)
{
    // The default NumberText writes with the point.
    EXPECT_EQ(NumberText().ValueToText(GetParam().value), GetParam().text);
}

// Zero keeps its sign in writing, although it does not in reading. Trailing zeros of the fraction
// are dropped, and integers up to 15 digits stay in fixed form.
INSTANTIATE_TEST_SUITE_P(
    GeneralFormat, Writing,
    testing::Values(
        WriteCase{"Zero", 0.0, "0"}, WriteCase{"NegativeZero", -0.0, "-0"},
        WriteCase{"NegativeZeroFromProduct", -5.0 * 0.0, "-0"}, WriteCase{"One", 1, "1"},
        WriteCase{"Negative", -7.25, "-7.25"}, WriteCase{"TenthPlusFifth", 0.1 + 0.2, "0.3"},
        WriteCase{"OneThird", 1.0 / 3, "0.333333333333333"},
        WriteCase{"TwoThirds", 2.0 / 3, "0.666666666666667"},
        WriteCase{"TwelveAndAHalf", 12.5, "12.5"},
        WriteCase{"FixedWithPaddingZeros", 1.5e14, "150000000000000"},
        WriteCase{"LargestFixedInteger", 999999999999999, "999999999999999"},
        // 999999999999999.5 -> 16th digit 5 rounds up and carries out: 1E15
        WriteCase{"RoundsUpAcrossTheFifteenthDigit", 999999999999999.5, "1E15"},
        WriteCase{"TenToTheFifteen", 1e15, "1E15"},
        WriteCase{"ScientificWithFraction", 1.5e-7, "1.5E-7"},
        WriteCase{"LargeScientific", 2e20, "2E20"}, WriteCase{"SmallestFixed", 0.0001, "0.0001"},
        WriteCase{"LargestSmallScientific", 0.00009, "9E-5"},
        WriteCase{"TenToMinusFive", 0.00001, "1E-5"}, WriteCase{"FiveHundredths", 0.05, "0.05"},
        WriteCase{"LargestDouble", DBL_MAX, "1.79769313486232E308"},
        WriteCase{"SmallestNormal", DBL_MIN, "2.2250738585072E-308"},
        // 4.94065645841246544e-324: the 18 digits end ...46544, so the 15th digit rounds up.
        WriteCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(),
                  "4.94065645841247E-324"},
        WriteCase{"FifteenNines", 0.999999999999999, "0.999999999999999"},
        WriteCase{"IntegerBeyondFifteenDigits", 1234567890123456789.0, "1.23456789012346E18"},
        WriteCase{"NegativeExponentScientific", -3.25e-100, "-3.25E-100"},
        // The engine never writes these; they must not read outside the digit buffer.
        WriteCase{"Infinity", std::numeric_limits<double>::infinity(), "INF"},
        WriteCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-INF"},
        WriteCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        WriteCase{"NegativeNotANumber", -std::numeric_limits<double>::quiet_NaN(), "NAN"}),
    [](const testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.name); });

// The 15-digit rounding works on the 18-digit intermediate, half up: a value just below a
// 15-digit midpoint whose 18 digits are ...500 rounds up, where rounding the exact value
// would round down.
TEST(WritingRounding, RoundsTheEighteenDigitIntermediateHalfUp)
{
    const NumberText text;
    // 1.2345678901175149988... -> 18 digits 1.23456789011751500 -> up
    EXPECT_EQ(text.ValueToText(1.234567890117515), "1.23456789011752");
    // 0.49999999999847249965... -> 18 digits 0.499999999998472500 -> up
    EXPECT_EQ(text.ValueToText(0.4999999999984725), "0.499999999998473");
    // 1.00000000000000488... -> 16th digit 4 -> cut; 1.00000000000000511... -> 5 -> up
    EXPECT_EQ(text.ValueToText(1.0000000000000049), "1");
    // The 16th digit is 5, so the 15th digit goes from 0 to 1 and gives 1.00000000000001.
    EXPECT_EQ(text.ValueToText(1.0000000000000051), "1.00000000000001");
}

TEST(WritingWithLocaleSeparator, UsesItInEveryLayout)
{
    // Only the decimal point changes: there is no digit grouping, and the E layout is otherwise
    // the same.
    const NumberText comma(",");
    EXPECT_EQ(comma.ValueToText(0.25), "0,25");
    EXPECT_EQ(comma.ValueToText(12.5), "12,5");
    EXPECT_EQ(comma.ValueToText(1.5e-7), "1,5E-7");
    EXPECT_EQ(comma.ValueToText(1000), "1000") << "no thousands separator";
    EXPECT_EQ(comma.ValueToText(2e20), "2E20");
}

} // namespace
} // namespace calc
