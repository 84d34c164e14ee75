// Seeded random key and paste sequences on the engine, each step checked against properties
// that hold whatever the keys were, with numbers read by an independent grammar and strtod,
// never by the code under test:
// - no exception but OverflowError leaves an action, and it leaves exactly when a text the
//   action read lies beyond the Double range, or the pending operation's result does;
// - a completed operation writes "a op b = r" with r the display, each number in the
//   15-digit general format and reading back, to within its 15th digit, as the value the
//   engine holds (a as the accumulator before, b as the operand kept, r as the new one);
// - the flags agree with each other, and an overflow leaves the state as it found it.
#include "CalculatorEngine.h"
#include "CaseCount.h"
#include "EngineTexts.h"
#include "KeyDriver.h"
#include "NumberText.h"
#include "OverflowError.h"
#include "ReferenceGeneralFormat.h"
#include "ReferenceNumberGrammar.h"
#include "SameBits.h"
#include "Unreachable.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace calc
{
namespace
{

using reference::ReadGeneralFormat;
using reference::WellFormedNumber;

const std::size_t kSequences = CaseCount(200'000);

struct Reading {
    double value = 0;
    bool overflow = false;
};

Reading ReadText(std::string_view text, std::string_view separator)
{
    const std::optional<std::string> number = WellFormedNumber(text, separator);
    if (!number) return {};
    errno = 0;
    const double value = std::strtod(number->c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) return {0, true};
    return {value == 0 ? 0.0 : value, false}; // "-0" reads as +0
}

// Whether text shows v rounded to 15 significant digits: it reads back within half a unit of
// the 15th digit, with room for the rounding through 18 digits and for the reading itself.
bool Shows(std::string_view text, double v, std::string_view separator)
{
    const Reading r = ReadText(text, separator);
    if (!ReadGeneralFormat(text, separator).problem.empty()) return false;
    if (v == 0) return !r.overflow && r.value == 0 && text == (std::signbit(v) ? "-0" : "0");
    if (std::signbit(v) != text.starts_with('-')) return false;
    const double magnitude = std::fabs(v);
    const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - 14);
    const double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
    const double tolerance = 0.501 * unit + 4 * (std::isfinite(ulp) ? ulp : 0);
    if (r.overflow) return magnitude + tolerance > 1.7976931348623157e308;
    return std::fabs(r.value - v) <= tolerance;
}

enum class Kind { Digit, Point, Operator, Equals, Paste };

struct Action {
    Kind kind = Kind::Digit;
    Operator op = Operator::None;
    std::string text; // the digit, or the pasted text
};

// The action as the engine tests' key driver reads it.
std::string Key(const Action& a)
{
    switch (a.kind) {
    case Kind::Digit: return a.text;
    case Kind::Point: return ".";
    case Kind::Operator: return std::string(OperatorKey(a.op));
    case Kind::Equals: return "=";
    case Kind::Paste: return "{" + a.text + "}";
    }
    Unreachable();
}

// The engine's texts, with a log of what it read from the display during one action,
// whether it wrote the display before reading it, and how often it reported a result.
class WatchedTexts final : public EngineTexts
{
public:
    std::string display() const override
    {
        reads_.push_back({display_, wroteDisplay_});
        return display_;
    }
    void setDisplay(std::string_view text) override
    {
        display_ = text;
        wroteDisplay_ = true;
    }
    std::string history() const override { return history_; }
    void setHistory(std::string_view text) override
    {
        history_ = text;
        ++historyWrites_;
    }
    void ResultWritten() override { ++results_; }

    struct Read {
        std::string text;
        bool afterOwnWrite = false; // the engine had written the display earlier in the action
    };
    void StartAction()
    {
        reads_.clear();
        wroteDisplay_ = false;
        historyWrites_ = 0;
        results_ = 0;
    }
    const std::vector<Read>& reads() const { return reads_; }
    int historyWrites() const { return historyWrites_; }
    int results() const { return results_; }
    const std::string& shown() const { return display_; }

private:
    std::string display_;
    std::string history_;
    mutable std::vector<Read> reads_;
    bool wroteDisplay_ = false;
    int historyWrites_ = 0;
    int results_ = 0;
};

// How often the sequences reached each boundary, so a generator that stops reaching them
// fails the test instead of passing it quietly.
struct Reached {
    int operandOverflow = 0;
    std::array<int, 5> resultOverflow{}; // by operator
    int quotientOverflow = 0;            // a quotient beyond the range, shown as 0
    int divisionByZero = 0;
    int subnormalOperand = 0;
    int largestShownOverflows = 0; // "=" repeating an operand whose text reads beyond the range
};

double Apply(Operator op, double a, double b)
{
    switch (op) {
    case Operator::Add: return a + b;
    case Operator::Subtract: return a - b;
    case Operator::Multiply: return a * b;
    case Operator::Divide: return a / b;
    case Operator::None: break;
    }
    return std::nan(""); // no pending operation: a result that matches nothing
}

// Checks one action from what the engine read and wrote; empty when every property holds.
class Checker
{
public:
    Checker(std::string_view separator, Reached& reached) : separator_(separator), reached_(reached)
    {
    }

    std::string Check(const CalculatorEngine::State& before, const CalculatorEngine::State& after,
                      const WatchedTexts& texts, bool threw, const Action& action)
    {
        std::ostringstream problem;
        if (after.flg1 != (after.func != Operator::None)) problem << "flg1 and func disagree; ";
        if (after.flg3 && !after.flg2) problem << "flg3 without flg2; ";
        if (!std::isfinite(after.vari) || !std::isfinite(after.prev))
            problem << "a value beyond the range is kept; ";

        std::optional<Reading> overflowingRead;
        bool overflowingReadWasOwn = false;
        for (const WatchedTexts::Read& read : texts.reads()) {
            const Reading r = ReadText(read.text, separator_);
            if (r.overflow && !overflowingRead) {
                overflowingRead = r;
                overflowingReadWasOwn = read.afterOwnWrite;
            }
            if (std::fpclassify(r.value) == FP_SUBNORMAL) ++reached_.subnormalOperand;
        }
        const bool calculating = action.kind == Kind::Operator || action.kind == Kind::Equals;
        // A result is reported once for each operation that finished, and never otherwise.
        const int finished = !threw && texts.historyWrites() > 0 ? 1 : 0;
        if (texts.results() != finished)
            problem << texts.results() << " results reported for " << finished << " operations; ";

        if (threw) {
            if (!calculating) problem << "only an operator or = may overflow; ";
            CalculatorEngine::State expected = before;
            if (action.kind == Kind::Operator) expected.flg3 = false;
            if (!(after == expected) || !SameBits(after.vari, before.vari) ||
                !SameBits(after.prev, before.prev))
                problem << "an overflow changed the state; ";
            if (overflowingRead) {
                ++reached_.operandOverflow;
                if (overflowingReadWasOwn && action.kind == Kind::Equals)
                    ++reached_.largestShownOverflows;
            } else if (!ResultOverflows(after, texts)) {
                problem << "OverflowError with no operand or result beyond the range; ";
            }
            return problem.str();
        }
        if (texts.historyWrites() > 0) {
            CheckOperation(before, after, texts, problem);
        } else if (!SameBits(after.prev, before.prev)) {
            problem << "the operand changed without an operation; ";
        } else if (!SameBits(after.vari, before.vari) &&
                   !(action.kind == Kind::Operator && !before.flg1 &&
                     SameBits(after.vari, ReadText(texts.reads().back().text, separator_).value))) {
            problem << "the accumulator changed without an operation or a first operand; ";
        }
        if (ReadsAsOperand(before, action, texts) &&
            ReadText(texts.reads().back().text, separator_).overflow)
            problem << "an operand beyond the range did not overflow; ";
        return problem.str();
    }

private:
    // An operation that was pending on a finite accumulator, and the operand it read now.
    bool ResultOverflows(const CalculatorEngine::State& state, const WatchedTexts& texts) const
    {
        if (!state.flg1 || state.func == Operator::Divide || texts.reads().empty()) return false;
        const Reading b = ReadText(texts.shown(), separator_);
        if (b.overflow || !std::isinf(Apply(state.func, state.vari, b.value))) return false;
        ++reached_.resultOverflow[static_cast<std::size_t>(state.func)];
        return true;
    }

    // Whether the action's last read was a number the engine must take: a non-empty entry
    // that is not a lone sign. An overflow there must have been raised.
    static bool ReadsAsOperand(const CalculatorEngine::State& before, const Action& action,
                               const WatchedTexts& texts)
    {
        if (action.kind != Kind::Operator && action.kind != Kind::Equals) return false;
        if (texts.reads().empty()) return false;
        const std::string& last = texts.reads().back().text;
        if (last.empty()) return false;
        if (action.kind == Kind::Operator && !before.flg1) return last != "-" && last != "+";
        return before.flg1;
    }

    // "a op b = r": a the accumulator before, b the operand kept, r the display and the new
    // accumulator, each shown to 15 digits; r is a op b in binary64, or 0 for a quotient
    // that fails.
    void CheckOperation(const CalculatorEngine::State& before, const CalculatorEngine::State& after,
                        const WatchedTexts& texts, std::ostringstream& problem)
    {
        const std::string_view key = OperatorKey(before.func);
        const std::string separator = " " + std::string(key) + " ";
        const std::string history = texts.history();
        const std::size_t op = key.empty() ? std::string::npos : history.find(separator);
        const std::size_t equals = history.rfind(" = ");
        if (op == std::string::npos || equals == std::string::npos || equals < op) {
            problem << "history \"" << history << "\" is not a op b = r; ";
            return;
        }
        const std::string a = history.substr(0, op);
        const std::string b = history.substr(op + separator.size(), equals - op - separator.size());
        const std::string r = history.substr(equals + 3);
        if (r != texts.shown()) problem << "the result is not the display; ";
        if (!Shows(a, before.vari, separator_)) problem << "a does not show the accumulator; ";
        if (!Shows(b, after.prev, separator_)) problem << "b does not show the operand; ";
        if (!Shows(r, after.vari, separator_)) problem << "r does not show the result; ";
        const Reading read =
            ReadText(texts.reads().empty() ? "" : texts.reads().back().text, separator_);
        if (!SameBits(read.value, after.prev)) problem << "the operand kept is not the one read; ";
        double expected = Apply(before.func, before.vari, after.prev);
        if (before.func == Operator::Divide) {
            if (after.prev == 0)
                ++reached_.divisionByZero;
            else if (std::isinf(expected))
                ++reached_.quotientOverflow;
            if (after.prev == 0 || !std::isfinite(expected)) expected = 0;
        }
        if (!SameBits(expected, after.vari)) problem << "r is not a op b; ";
    }

    std::string separator_;
    Reached& reached_;
};

// Texts a user could type or paste: numbers of every shape, some of them a key away from
// well-formed, lengths and exponents at the ends of the range, and plain garbage.
class TextMaker
{
public:
    explicit TextMaker(std::mt19937_64& random) : random_(random) {}

    std::string Make(std::string_view separator)
    {
        switch (Below(10)) {
        case 0: return Boundary();
        case 1: return Garbage(separator);
        case 2:
        case 3: return Mutated(Number(separator), separator);
        default: return Number(separator);
        }
    }

private:
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }

    // Up to 19 digits from each draw: long runs are common enough to be worth it.
    std::string Digits(std::size_t count)
    {
        std::string s(count, '0');
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < count; ++i, bits /= 10) {
            if (i % 19 == 0) bits = random_();
            s[i] = static_cast<char>('0' + bits % 10);
        }
        return s;
    }

    std::size_t RunLength()
    {
        const auto k = Below(20);
        if (k == 0) return 300 + Below(30); // about as long as the largest integer
        if (k == 1) return 16 + Below(30);
        return Below(7);
    }

    std::string Exponent()
    {
        switch (Below(8)) {
        case 0: return std::to_string(300 + Below(20));       // near the top
        case 1: return "-" + std::to_string(300 + Below(40)); // subnormals and below
        case 2: return std::to_string(140 + Below(30));       // products that overflow
        case 3: return "-" + std::to_string(140 + Below(30)); // quotients that overflow
        case 4: return "000" + std::to_string(Below(400));
        case 5: return (Below(2) ? "-" : "") + Digits(20 + Below(5)); // far beyond either end
        default: return (Below(3) == 0 ? "+" : "") + std::to_string(Below(20));
        }
    }

    std::string Number(std::string_view separator)
    {
        std::string s(Below(4) == 0 ? Below(3) : 0, ' ');
        if (Below(3) == 0) s += Below(2) ? '-' : '+';
        s += Digits(RunLength());
        if (Below(2)) {
            if (Below(3) == 0)
                s += separator;
            else
                s += '.';
            s += Digits(RunLength());
        }
        if (Below(2)) {
            s += Below(2) ? 'e' : 'E';
            s += Exponent();
        }
        return s;
    }

    std::string Boundary()
    {
        static constexpr std::array<std::string_view, 12> kTexts = {
            "1.7976931348623157e308",
            "1.7976931348623158e308", // rounds down to the largest Double
            "1.7976931348623159e308", // rounds up beyond it
            "1.79769313486232E308",   // the largest Double as the display writes it
            "179769313486231570000000000000000000000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000000000000000000000000000000000000000000",
            "0.00000000000000000000017976931348623159e330",
            "8.98846567431158e307", // half the largest: doubling it overflows
            "1e308",
            "1e-308",
            "4.9406564584124654e-324",
            "2.4703282292062328e-324", // just above half the smallest subnormal
            "2.4703282292062327e-324", // just below it: reads 0
        };
        std::string s = Below(3) == 0 ? "-" : "";
        return s + std::string(kTexts[Below(kTexts.size())]);
    }

    std::string Garbage(std::string_view separator)
    {
        static constexpr std::string_view kPieces[] = {
            "0", "1", "9", ".", ",", "+", "-", "e", "E", " ", "\t", "x", "inf", "nan", "0x1p3"};
        std::string s;
        for (auto n = Below(10); n > 0; --n) {
            if (Below(12) == 0)
                s += separator;
            else if (Below(12) == 0)
                s += static_cast<char>(Below(256));
            else
                s += kPieces[Below(std::size(kPieces))];
        }
        return s;
    }

    std::string Mutated(std::string s, std::string_view separator)
    {
        static constexpr std::string_view kCharacters = "0123456789.,+-eE x";
        const auto at = s.empty() ? 0 : Below(s.size() + 1);
        const char c = kCharacters[Below(kCharacters.size())];
        switch (Below(4)) {
        case 0: s.insert(at, 1, c); break;
        case 1:
            if (at < s.size()) s.erase(at, 1);
            break;
        case 2:
            if (at < s.size()) s[at] = c;
            break;
        default: s.insert(at, separator); break;
        }
        return s;
    }

    std::mt19937_64& random_;
};

std::vector<Action> MakeSequence(std::mt19937_64& random, TextMaker& texts,
                                 std::string_view separator)
{
    std::vector<Action> actions(20 + random() % 41);
    for (Action& a : actions) {
        const auto k = random() % 100;
        if (k < 35) {
            a.kind = Kind::Digit;
            a.text = std::string(1, static_cast<char>('0' + random() % 10));
        } else if (k < 42) {
            a.kind = Kind::Point;
        } else if (k < 70) {
            a.kind = Kind::Operator;
            a.op = kOperatorKeys[random() % kOperatorKeys.size()].second;
        } else if (k < 82) {
            a.kind = Kind::Equals;
        } else {
            a.kind = Kind::Paste;
            a.text = texts.Make(separator);
        }
    }
    return actions;
}

TEST(RandomSequences, SequencesKeepThePropertiesAndOverflowExactlyBeyondTheRange)
{
    std::mt19937_64 random(0x656E'6769'6E65'5F72ULL);
    TextMaker texts(random);
    Reached reached;
    int overflows = 0;
    for (std::size_t sequence = 0; sequence < kSequences; ++sequence) {
        // Some sequences use a comma, so pasted texts with either point are read.
        const std::string_view separator = sequence % 4 == 3 ? "," : ".";
        const std::vector<Action> actions = MakeSequence(random, texts, separator);
        WatchedTexts shown;
        CalculatorEngine engine(shown, NumberText(separator));
        engine.Reset();
        Checker checker(separator, reached);
        for (std::size_t step = 0; step < actions.size(); ++step) {
            const Action& a = actions[step];
            const CalculatorEngine::State before = engine.state();
            shown.StartAction();
            bool threw = false;
            std::string other;
            try {
                PressKey(engine, shown, Key(a));
            } catch (const OverflowError&) {
                threw = true;
            } catch (const std::exception& e) {
                other = e.what();
            }
            overflows += threw ? 1 : 0;
            const std::string problem = checker.Check(before, engine.state(), shown, threw, a);
            if (!other.empty() || !problem.empty()) {
                // The keys as a row of the engine tests, for KeyDriver(separator).Press.
                std::string keys = Key(actions[0]);
                for (std::size_t i = 1; i <= step; ++i) keys += " " + Key(actions[i]);
                FAIL() << "sequence " << sequence << " with separator \"" << separator
                       << "\", after the keys " << testing::PrintToString(keys) << ": "
                       << (other.empty() ? "" : "threw " + other + "; ") << problem << "display \""
                       << shown.shown() << "\", history \"" << shown.history() << "\", accumulator "
                       << std::hexfloat << engine.state().vari << std::defaultfloat;
            }
        }
    }
    std::cout << "overflows: " << overflows << ", of operands " << reached.operandOverflow
              << ", of sums " << reached.resultOverflow[1] << ", differences "
              << reached.resultOverflow[2] << ", products " << reached.resultOverflow[3]
              << "; quotients shown as 0: " << reached.quotientOverflow
              << ", divisions by zero: " << reached.divisionByZero
              << "; subnormal operands: " << reached.subnormalOperand
              << "; repeated largest operands: " << reached.largestShownOverflows << "\n";
    EXPECT_GT(reached.operandOverflow, 0);
    EXPECT_GT(reached.resultOverflow[1], 0);
    EXPECT_GT(reached.resultOverflow[2], 0);
    EXPECT_GT(reached.resultOverflow[3], 0);
    EXPECT_GT(reached.quotientOverflow, 0);
    EXPECT_GT(reached.divisionByZero, 0);
    EXPECT_GT(reached.subnormalOperand, 0);
    EXPECT_GT(reached.largestShownOverflows, 0);
}

} // namespace
} // namespace calc
