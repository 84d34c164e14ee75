/*
 * Drives the calculator engine with rows of space-separated keys through KeyDriver, then checks
 * the display and history texts it wrote, how often it reported a result, and its State fields. A
 * braced group in a row puts its text in the display as if typed or pasted; the cases show that
 * text is the next operand, e.g. "2 + 1 {40} =" gives 42. Two tables cover the key rules and the
 * result count. The plain tests cover Reset, the flags, a comma separator, and OverflowError,
 * after which state and texts must stay as the throw found them.
 */
#include "CalculatorEngine.h"

#include "KeyDriver.h"
#include "OverflowError.h"

#include <gtest/gtest.h>

#include <string>

namespace calc
{
namespace
{

// name becomes the test's name through the lambda that ends the instantiation; an empty history
// means the row finished no operation.
struct KeyCase {
    const char* name;
    const char* keys;
    const char* display;
    const char* history;
};

class KeySequence : public testing::TestWithParam<KeyCase>
{
};

// Each row gets a fresh KeyDriver, so nothing carries over from an earlier row.
TEST_P(KeySequence, ShowsDisplayAndHistory)
{
    KeyDriver d;
    d.Press(GetParam().keys);
    EXPECT_EQ(d.texts.display(), GetParam().display);
    EXPECT_EQ(d.texts.history(), GetParam().history);
}

// Operations run left to right: in "2 + 3 × 4 =" the × finishes 2 + 3 = 5, then = gives 5 × 4 =
// 20. A second = repeats the last operand: "1 2 + 3 = =" gives 15, then 15 + 3 = 18.
INSTANTIATE_TEST_SUITE_P(
    Calculator, KeySequence,
    testing::Values(
        KeyCase{"AddsTwoDigitNumber", "1 2 + 3 =", "15", "12 + 3 = 15"},
        KeyCase{"RepeatedEqualsReusesOperand", "1 2 + 3 = =", "18", "15 + 3 = 18"},
        KeyCase{"OperatorCompletesPending", "2 + 3 ×", "5", "2 + 3 = 5"},
        KeyCase{"LeftToRightWithoutPrecedence", "2 + 3 × 4 =", "20", "5 × 4 = 20"},
        KeyCase{"EqualsAfterOperatorUsesZeroPrev", "5 + =", "5", "5 + 0 = 5"},
        KeyCase{"EqualsAfterOperatorUsesLastOperand", "1 + 2 + =", "5", "3 + 2 = 5"},
        KeyCase{"SecondOperatorReplacesFirst", "9 + - 4 =", "5", "9 - 4 = 5"},
        KeyCase{"SignedFirstOperand", "- 5 × 2 =", "-10", "-5 × 2 = -10"},
        KeyCase{"MultiplyOnLoneSignDoesNothing", "- ×", "-", ""},
        KeyCase{"SecondSignReplacesFirst", "- +", "+", ""},
        KeyCase{"DivisionByZeroGivesZero", "8 ÷ 0 =", "0", "8 ÷ 0 = 0"},
        KeyCase{"ZeroByZeroGivesZero", "8 ÷ 0 = =", "0", "0 ÷ 0 = 0"},
        KeyCase{"DigitAfterEqualsStartsFresh", "2 = 3", "3", ""},
        KeyCase{"OperatorAfterEqualsContinues", "2 + 3 = × 4 =", "20", "5 × 4 = 20"},
        KeyCase{"NewCalculationAfterEquals", "2 + 3 = 7 + 1 =", "8", "7 + 1 = 8"},
        KeyCase{"SecondPointIgnored", "1 . . 5", "1.5", ""},
        KeyCase{"LeadingPoint", ". 5 + 1 =", "1.5", "0.5 + 1 = 1.5"},
        KeyCase{"LeadingZerosKept", "0 0", "00", ""},
        KeyCase{"PointAfterOperatorStartsEntry", "3 + . 5 =", "3.5", "3 + 0.5 = 3.5"},
        KeyCase{"SubtractNegative", "2 - 5 =", "-3", "2 - 5 = -3"},
        KeyCase{"NegativeZeroProduct", "- 5 × 0 =", "-0", "-5 × 0 = -0"},
        KeyCase{"OneThird", "1 ÷ 3 =", "0.333333333333333", "1 ÷ 3 = 0.333333333333333"},
        KeyCase{"PointOneAndPointTwo", ". 1 + . 2 =", "0.3", "0.1 + 0.2 = 0.3"},
        KeyCase{"EqualsAfterEqualsWithoutCalculation", "5 = =", "5", ""},
        KeyCase{"PlusAfterBareEqualsShowsSign", "5 = +", "+", ""},
        KeyCase{"TimesAfterBareEqualsDoesNothing", "5 = ×", "5", ""},
        KeyCase{"EditedEntryIsTheOperand", "2 + 1 {40} =", "42", "2 + 40 = 42"},
        KeyCase{"EditedEntryMayStartWithSpaces", "2 + 1 {  40} =", "42", "2 + 40 = 42"},
        KeyCase{"EditAfterOperatorIgnoredByEquals", "2 + {40} =", "2", "2 + 0 = 2"},
        KeyCase{"MalformedEntryReadsZero", "2 + 1 {abc} =", "2", "2 + 0 = 2"},
        KeyCase{"EditAfterOperatorIgnoredByOperator", "2 + {9} + 3 =", "5", "2 + 3 = 5"},
        KeyCase{"EditAfterOperatorIgnoredUntilEntry", "2 + 3 = {100} =", "8", "5 + 3 = 8"},
        KeyCase{"EditedExponentOperand", "{1e3} + 1 =", "1001", "1000 + 1 = 1001"},
        KeyCase{"LargeProductScientific", "10000000000 × 10000000000 =", "1E20",
                "10000000000 × 10000000000 = 1E20"},
        KeyCase{"DivideOverflowGivesZero", "{1e300} ÷ 1 {1e-300} =", "0", "1E300 ÷ 1E-300 = 0"},
        KeyCase{"UnderflowIsSilent", "{1e-300} × 1 {1e-300} =", "0", "1E-300 × 1E-300 = 0"}),
    [](const testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

struct ResultCase {
    const char* name;
    const char* keys;
    int results;
};

class ReportedResults : public testing::TestWithParam<ResultCase>
{
};

TEST_P(ReportedResults, OncePerFinishedOperation)
{
    KeyDriver d;
    d.Press(GetParam().keys);
    EXPECT_EQ(d.texts.resultsWritten(), GetParam().results);
}

// In "1 2 + 3 = + 4 +" the first + after the result only picks the next operator, and the count
// stays 1; the last + finishes 15 + 4 and makes it 2.
INSTANTIATE_TEST_SUITE_P(
    Calculator, ReportedResults,
    testing::Values(ResultCase{"EntriesAndAFirstOperandAreNone", "- 1 2 . 5 × +", 0},
                    ResultCase{"EqualsFinishesOne", "1 2 + 3 =", 1},
                    ResultCase{"OperatorAfterAResultOnlyPicksTheNext", "1 2 + 3 = + 4", 1},
                    ResultCase{"CompletingOperatorFinishesOne", "1 2 + 3 = + 4 +", 2},
                    ResultCase{"EachRepeatedEqualsFinishesOne", "1 2 + 3 = = =", 3},
                    ResultCase{"EqualsWithNothingPendingIsNone", "5 = =", 0}),
    [](const testing::TestParamInfo<ResultCase>& row) { return std::string(row.param.name); });

TEST(EngineState, ResetEmptiesTextsAndClearsFields)
{
    KeyDriver d;
    d.Press("1 + 2 =");
    d.engine.Reset();
    EXPECT_EQ(d.texts.display(), "");
    EXPECT_EQ(d.texts.history(), "");
    // Reset must bring State back to its default-constructed value, not just blank the texts.
    EXPECT_EQ(d.engine.state(), CalculatorEngine::State{});
}

// With nothing pending, = writes no text but still sets flg2 and flg3.
TEST(EngineState, EqualsAfterResetOnlySetsFlags)
{
    KeyDriver d;
    d.Press("=");
    EXPECT_EQ(d.texts.display(), "");
    EXPECT_EQ(d.texts.history(), "");
    CalculatorEngine::State expected;
    expected.flg2 = expected.flg3 = true;
    EXPECT_EQ(d.engine.state(), expected);
}

// The second operator replaces func, while vari keeps the 9 read as the first operand and both
// flags stay set.
TEST(EngineState, SecondOperatorKeepsFinishedFlag)
{
    KeyDriver d;
    d.Press("9 + -");
    const auto& s = d.engine.state();
    EXPECT_EQ(s.func, Operator::Subtract);
    EXPECT_TRUE(s.flg1);
    EXPECT_TRUE(s.flg2);
    EXPECT_EQ(s.vari, 9);
}

// The repeated = reads the written "1,5" back as 1.5 and adds the kept 0.5, so the written result
// has to read back in the same locale.
TEST(CommaLocale, RepeatedEqualsRereadsTheWrittenResult)
{
    KeyDriver d(",");
    d.Press("1 + . 5 =");
    EXPECT_EQ(d.texts.display(), "1,5");
    d.Press("=");
    EXPECT_EQ(d.texts.display(), "2");
    EXPECT_EQ(d.texts.history(), "1,5 + 0,5 = 2");

    KeyDriver q(",");
    q.Press("1 ÷ 4 =");
    EXPECT_EQ(q.texts.display(), "0,25");
    // The pasted "0,25" is read with the comma as its point, so 0.25 + 0.25 = 0.5.
    q.Press("+ 1 {0,25} =");
    EXPECT_EQ(q.texts.display(), "0,5");
}

// 1E20 × 1E20 ... : each "=" multiplies again; the fifteenth "=" would pass the range.
TEST(Overflow, RepeatedMultiplyKeepsLastFiniteResult)
{
    KeyDriver d;
    // "1" followed by twenty zeros is 1E20.
    const std::string big = "1" + std::string(20, '0');
    d.Press(big + " × " + big + " =");
    int press = 2; // the first "=" gave 1E40
    try {
        // ++press runs only after a press that did not throw, so when the throw leaves the loop,
        // press holds the number of the failing press.
        for (; press < 100; ++press) d.Press("=");
        FAIL() << "no overflow";
    } catch (const OverflowError&) {
    }
    EXPECT_EQ(press, 15); // press k gives 1E(20k+20): 1E300 at 14, 1E320 would be the 15th
    EXPECT_EQ(d.texts.resultsWritten(), 14) << "the failing = reports no result";
    // The history already ends in "= " with no result: the operands were written before the
    // product failed.
    EXPECT_EQ(d.texts.history(), "1E300 × 1E20 = ");
    EXPECT_EQ(d.texts.display(), "1E20") << "the operand that = put there";
    const auto& s = d.engine.state();
    EXPECT_EQ(s.vari, 1e300);
    EXPECT_EQ(s.prev, 1e20);
    EXPECT_TRUE(s.flg1);
    EXPECT_TRUE(s.flg2) << "set by the = before the failing one";
    EXPECT_TRUE(s.flg3);
    // The same key fails the same way.
    EXPECT_THROW(d.Press("="), OverflowError);
    // Equality with s shows the failed press changed nothing, so it can be repeated.
    EXPECT_EQ(d.engine.state(), s);
    EXPECT_EQ(d.texts.history(), "1E300 × 1E20 = ");
}

TEST(Overflow, OperatorKeyLeavesStateAsCalculateFoundIt)
{
    KeyDriver d;
    // The operand 3 from "2 × 3 =" stays in prev, and the two 1e308 entries make a sum of 2e308,
    // beyond the range.
    d.Press("2 × 3 = 1 {1e308} + 1 {1e308}");
    const CalculatorEngine::State before = d.engine.state();
    EXPECT_THROW(d.Press("+"), OverflowError);
    EXPECT_EQ(d.texts.history(), "1E308 + 1E308 = ");
    // The display keeps the pasted text as typed, not reformatted as "1E308".
    EXPECT_EQ(d.texts.display(), "1e308");
    EXPECT_EQ(d.engine.state(), before) << "vari, prev, func and the flags as they were";
    // prev still holds 3, so the failing + never stored its operand.
    EXPECT_EQ(d.engine.state().prev, 3);
}

// 1e200 × 1e200 = 1e400 overflows; the expected State shows only × having run: vari, func and flg1
// set, prev still 0.
TEST(Overflow, EqualsWithTypedOperandSkipsTheFlags)
{
    KeyDriver d;
    d.Press("1 {1e200} × 1 {1e200}");
    EXPECT_THROW(d.Press("="), OverflowError);
    EXPECT_EQ(d.texts.history(), "1E200 × 1E200 = ");
    EXPECT_EQ(d.texts.display(), "1e200");
    CalculatorEngine::State expected;
    expected.vari = 1e200;
    expected.flg1 = true;
    expected.func = Operator::Multiply;
    EXPECT_EQ(d.engine.state(), expected) << "= did not get to set flg2 and flg3";
}

TEST(Overflow, ReadingOperandFailsBeforeHistory)
{
    KeyDriver d;
    d.Press("2 + 3 =");
    d.Press("× 4");
    const auto before = d.engine.state();
    // Writing the display directly gives = an operand beyond the range to read.
    d.texts.setDisplay("1e999");
    EXPECT_THROW(d.Press("="), OverflowError);
    // The throw comes while reading the operand, before any history write, so the earlier history
    // is left.
    EXPECT_EQ(d.texts.history(), "2 + 3 = 5");
    EXPECT_EQ(d.engine.state(), before);

    KeyDriver first;
    first.texts.setDisplay("1e999");
    // With nothing pending, + fails while taking the first operand, so flg1 is never set.
    EXPECT_THROW(first.Press("+"), OverflowError);
    EXPECT_FALSE(first.engine.state().flg1);
    EXPECT_EQ(first.texts.history(), "");
}

TEST(Overflow, SubtractBeyondRange)
{
    KeyDriver d;
    d.Press("{-1.7e308} - 1 {1.7e308}");
    // -1.7e308 - 1.7e308 is -3.4e308, beyond the range, and vari keeps the accumulator.
    EXPECT_THROW(d.Press("="), OverflowError);
    EXPECT_EQ(d.texts.history(), "-1.7E308 - 1.7E308 = ");
    EXPECT_EQ(d.engine.state().vari, -1.7e308);
}

} // namespace
} // namespace calc
