// Seeded random key and paste sequences on the engine, every step checked against a small
// model of its rules. The model decides overflow on its own: operands by strtod, results by
// the binary64 arithmetic, so an OverflowError must come exactly when one lies beyond the
// Double range, and no other exception may come at all.
#include "CalculatorEngine.h"
#include "CaseCount.h"
#include "EngineTexts.h"
#include "NumberText.h"
#include "OverflowError.h"
#include "ReferenceNumberGrammar.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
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

using reference::WellFormedNumber;

// The outer loop of the test runs this many sequences, the count passed through CaseCount.
const std::size_t kSequences = CaseCount(200'000);

// A text's value as the model reads it. When overflow is true, value is 0 and the operand counts
// as beyond the Double range.
struct Reading {
    double value = 0;
    bool overflow = false;
};

// WellFormedNumber gives the text that strtod is to read, or nothing when the text is not a number
// in this separator's grammar. Text that is not a number, such as pasted garbage, reads as 0
// without overflow. errno is cleared first because strtod sets it only on a range error. ERANGE
// with a finite result is an underflow, not an overflow: "2.4703282292062327e-324" reads 0 with no
// overflow, while "1.7976931348623159e308" gives infinity and so {0, true}.
Reading ReadText(std::string_view text, std::string_view separator)
{
    const std::optional<std::string> number = WellFormedNumber(text, separator);
    if (!number) return {};
    errno = 0;
    const double value = std::strtod(number->c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) return {0, true};
    return {value == 0 ? 0.0 : value, false}; // "-0" reads as +0
}

enum class Kind { Digit, Point, Operator, Equals, Paste };

// op matters only for Kind::Operator, and text only for Digit and Paste.
struct Action {
    Kind kind = Kind::Digit;
    Operator op = Operator::None;
    std::string text; // the digit, or the pasted text
};

std::string Describe(const Action& a)
{
    switch (a.kind) {
    case Kind::Digit: return a.text;
    case Kind::Point: return ".";
    case Kind::Operator: return std::string("+-*/").substr(static_cast<int>(a.op) - 1, 1);
    case Kind::Equals: return "=";
    case Kind::Paste: return "{" + a.text + "}";
    }
    return "?";
}

// How often the sequences reached each boundary, so a generator that stops reaching them
// fails the test instead of passing it quietly.
struct Reached {
    int operandOverflow = 0;
    // Indexed by the Operator value. Slot 0 and the Divide slot stay 0, since Calculate never
    // leaves an infinite result for None or Divide.
    std::array<int, 5> resultOverflow{}; // by operator
    int quotientOverflow = 0;            // a quotient beyond the range, shown as 0
    int divisionByZero = 0;
    // Counted by Model::Read for any operand whose value is subnormal, as the "e-3xx" exponents
    // and the boundary texts produce.
    int subnormalOperand = 0;
    int largestShownOverflows = 0; // "=" repeating an operand whose text reads beyond the range
};

// The engine's rules, tracked beside it. Each step returns whether it expects an
// OverflowError and leaves the state as the engine leaves it when one is thrown.
class Model
{
public:
    // Both references are kept, so the engine's NumberText and the shared counters must outlive
    // the model.
    Model(const NumberText& numbers, Reached& reached) : numbers_(numbers), reached_(reached) {}

    // flg1 is set once a left operand is held in vari. flg2 is set after an operator or "=", so
    // the displayed value is not a fresh entry. flg3 is set by "=". prev keeps the last right
    // operand, for a repeated "=".
    CalculatorEngine::State state;
    std::string display;
    std::string history;

    // Returns false on every path, because operands are read only at an operator or "=", so a
    // digit cannot overflow.
    bool Digit(std::string_view digit)
    {
        StartEntryIfFinished();
        display += digit;
        return false;
    }

    // A second point is dropped, so "1.5" followed by "." stays "1.5". After a finished value, the
    // point starts a new entry ".".
    bool Point()
    {
        StartEntryIfFinished();
        if (display.find('.') == std::string::npos) display += '.';
        return false;
    }

    // With flg2 set, the display is not a fresh entry, so a second operator in a row only replaces
    // func. Chained keys compute first: "2 + 3 ×" makes vari 5 and func Multiply. If Calculate
    // overflows, func and flg2 keep their old values. With no held operand, a lone sign or an
    // empty entry lets + or - start a signed entry, replacing any sign shown. × and ÷ are then
    // ignored.
    bool PressOperator(Operator op)
    {
        const std::string entry = state.flg2 ? std::string() : display;
        state.flg3 = false;
        if (state.flg1) {
            if (entry.empty()) {
                state.func = op;
                return false;
            }
            if (Calculate()) return true;
            state.func = op;
            state.flg2 = true;
            return false;
        }
        // A lone sign is not taken as an operand, so "-" followed by "+" only turns the display
        // into "+".
        if (!entry.empty() && entry != "-" && entry != "+") {
            const Reading first = Read(entry);
            if (first.overflow) return true;
            state.vari = first.value;
            state.flg1 = true;
            state.func = op;
            state.flg2 = true;
            return false;
        }
        if (op == Operator::Add || op == Operator::Subtract) {
            display = op == Operator::Add ? "+" : "-";
            state.flg2 = false;
        }
        return false;
    }

    // With an operand held and no fresh entry, the display is refilled with prev, so "2 + 3 = ="
    // shows 5 and then 8. Written out by ValueToText, the largest Double becomes
    // "1.79769313486232E308", which reads beyond the range, so a repeated "=" can overflow on its
    // own operand. On overflow, flg2 and flg3 keep their old values.
    bool PressEquals()
    {
        const bool entryEmpty = state.flg2 || display.empty();
        if (state.flg1) {
            if (entryEmpty) {
                display = numbers_.ValueToText(state.prev);
                if (state.func != Operator::None &&
                    ReadText(display, numbers_.separator()).overflow)
                    ++reached_.largestShownOverflows;
            }
            if (Calculate()) return true;
        }
        state.flg2 = true;
        state.flg3 = true;
        return false;
    }

private:
    // flg2 empties the display so the key starts a new number. flg3 also drops the held operand
    // and operator, so a digit after "=" begins a new calculation, while a digit after an operator
    // keeps both.
    void StartEntryIfFinished()
    {
        if (state.flg2) {
            display.clear();
            state.flg2 = false;
        }
        if (state.flg3) {
            state.func = Operator::None;
            state.flg1 = false;
            state.flg3 = false;
        }
    }

    // Every operand passes through here, left ones from PressOperator and right ones from
    // Calculate, so both are counted.
    Reading Read(std::string_view text)
    {
        const Reading r = ReadText(text, numbers_.separator());
        if (r.overflow) ++reached_.operandOverflow;
        if (std::fpclassify(r.value) == FP_SUBNORMAL) ++reached_.subnormalOperand;
        return r;
    }

    // Returns true when the right operand or the result lies beyond the range. An overflowing
    // operand leaves everything unchanged. The history is written before the result is known, so
    // after a result overflow it shows the operands while vari, display and prev keep their old
    // values.
    bool Calculate()
    {
        if (state.func == Operator::None) return false;
        const Reading b = Read(display);
        if (b.overflow) return true;
        static constexpr std::array<std::string_view, 5> separators = {"", " + ", " - ", " × ",
                                                                       " ÷ "};
        const auto op = static_cast<std::size_t>(state.func);
        history = std::string(numbers_.ValueToText(state.vari)) + std::string(separators[op]) +
                  std::string(numbers_.ValueToText(b.value)) + " = ";
        const double a = state.vari;
        double result = 0;
        switch (state.func) {
        case Operator::None: break;
        case Operator::Add: result = a + b.value; break;
        case Operator::Subtract: result = a - b.value; break;
        case Operator::Multiply: result = a * b.value; break;
        case Operator::Divide:
            // Division by zero leaves result at 0. A quotient such as 1e308 / 1e-10 becomes
            // infinite and is also set to 0, so division never reports an overflow.
            if (b.value == 0) {
                ++reached_.divisionByZero;
            } else {
                result = a / b.value;
                if (std::isinf(result)) {
                    ++reached_.quotientOverflow;
                    result = 0;
                }
            }
            break;
        }
        // Operands are finite, so an infinite sum, difference or product is beyond the range.
        if (std::isinf(result)) {
            ++reached_.resultOverflow[op];
            return true;
        }
        state.vari = result;
        display = numbers_.ValueToText(result);
        history += display;
        // prev is what a later "=" with no fresh entry repeats as the right operand.
        state.prev = b.value;
        return false;
    }

    const NumberText& numbers_;
    Reached& reached_;
};

// Texts a user could type or paste: numbers of every shape, some of them a key away from
// well-formed, lengths and exponents at the ends of the range, and plain garbage.
class TextMaker
{
public:
    // Shares the test's generator, so the single seed fixes every text of the run.
    explicit TextMaker(std::mt19937_64& random) : random_(random) {}

    // Of ten draws, one gives a boundary text, one garbage, two a number with a single edit, and
    // six a plain number.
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
    // Gives a value in [0, n). n must not be 0.
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }

    // Up to 19 digits from each draw: long runs are common enough to be worth it.
    std::string Digits(std::size_t count)
    {
        std::string s(count, '0');
        std::uint64_t bits = 0;
        // 2^64 exceeds 10^19, so one draw yields 19 decimal digits, one consumed per step by the
        // division by 10. A count of 0 gives an empty string.
        for (std::size_t i = 0; i < count; ++i, bits /= 10) {
            if (i % 19 == 0) bits = random_();
            s[i] = static_cast<char>('0' + bits % 10);
        }
        return s;
    }

    // One time in 20 the length is 300 to 329, one in 20 it is 16 to 45, and otherwise 0 to 6. A
    // length of 0 lets a number have no integer digits, as in ".5".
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
        // Leading zeros, which the reader must ignore, over exponents 0 to 399.
        case 4: return "000" + std::to_string(Below(400));
        case 5: return (Below(2) ? "-" : "") + Digits(20 + Below(5)); // far beyond either end
        default: return (Below(3) == 0 ? "+" : "") + std::to_string(Below(20));
        }
    }

    std::string Number(std::string_view separator)
    {
        // In one case of four, up to two leading spaces, with zero possible since Below(3) can
        // return 0.
        std::string s(Below(4) == 0 ? Below(3) : 0, ' ');
        if (Below(3) == 0) s += Below(2) ? '-' : '+';
        s += Digits(RunLength());
        if (Below(2)) {
            // One fraction in three uses the separator, the rest '.', so on comma sequences texts
            // with either point are made.
            if (Below(3) == 0)
                s += separator;
            else
                s += '.';
            s += Digits(RunLength());
        }
        // Since the digit runs may be empty, texts such as "e5" or "+." can come out and must read
        // as non-numbers or as their value.
        if (Below(2)) {
            s += Below(2) ? 'e' : 'E';
            s += Exponent();
        }
        return s;
    }

    std::string Boundary()
    {
        static constexpr std::array<std::string_view, 12> texts = {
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
        // One boundary text in three is negated, to reach the lower end of the range as well.
        std::string s = Below(3) == 0 ? "-" : "";
        return s + std::string(texts[Below(texts.size())]);
    }

    // Joins 0 to 9 pieces, so the result may be empty. About one piece in thirteen is the
    // separator, and about 11 in 144 is a raw byte, possibly NUL or non-ASCII.
    std::string Garbage(std::string_view separator)
    {
        static constexpr std::string_view pieces[] = {
            "0", "1", "9", ".", ",", "+", "-", "e", "E", " ", "\t", "x", "inf", "nan", "0x1p3"};
        std::string s;
        for (auto n = Below(10); n > 0; --n) {
            if (Below(12) == 0)
                s += separator;
            else if (Below(12) == 0)
                s += static_cast<char>(Below(256));
            else
                s += pieces[Below(std::size(pieces))];
        }
        return s;
    }

    // Makes a single edit at a position from 0 to the text's size: an insertion, a deletion, a
    // replacement or an inserted separator. A deletion or replacement at the end does nothing, so
    // the text can come back unchanged.
    std::string Mutated(std::string s, std::string_view separator)
    {
        static constexpr std::string_view pieces = "0123456789.,+-eE x";
        const auto at = s.empty() ? 0 : Below(s.size() + 1);
        const char c = pieces[Below(pieces.size())];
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
    // Draws 20 to 60 actions. Out of 100, 35 are digits, 7 points, 28 operators, 12 "=" and 18
    // pastes.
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
            // Draws values 1 to 4 only, so Operator::None is never pressed.
            a.op = static_cast<Operator>(1 + random() % 4);
        } else if (k < 82) {
            a.kind = Kind::Equals;
        } else {
            a.kind = Kind::Paste;
            a.text = texts.Make(separator);
        }
    }
    return actions;
}

// Written in hexfloat, so a failure message shows the exact bits rather than a rounded decimal.
std::string Bits(double v)
{
    std::ostringstream out;
    out << std::hexfloat << v;
    return out.str();
}

// Compares bit patterns, so +0 and -0 count as different, which == would hide.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Where the engine and the model part, or empty when they agree.
std::string Difference(const CalculatorEngine& engine, const StringTexts& texts, const Model& model)
{
    // vari and prev are compared by their bits as well as by State's own ==.
    const CalculatorEngine::State& e = engine.state();
    const CalculatorEngine::State& m = model.state;
    if (SameBits(e.vari, m.vari) && SameBits(e.prev, m.prev) && e == m &&
        texts.display() == model.display && texts.history() == model.history)
        return {};
    std::ostringstream out;
    if (!SameBits(e.vari, m.vari)) out << " vari " << Bits(e.vari) << " vs " << Bits(m.vari);
    if (!SameBits(e.prev, m.prev)) out << " prev " << Bits(e.prev) << " vs " << Bits(m.prev);
    // Each side's flags print as three 0/1 digits, flg1 first.
    if (e.flg1 != m.flg1 || e.flg2 != m.flg2 || e.flg3 != m.flg3)
        out << " flags " << e.flg1 << e.flg2 << e.flg3 << " vs " << m.flg1 << m.flg2 << m.flg3;
    if (e.func != m.func)
        out << " func " << static_cast<int>(e.func) << " vs " << static_cast<int>(m.func);
    if (texts.display() != model.display)
        out << " display \"" << texts.display() << "\" vs \"" << model.display << "\"";
    if (texts.history() != model.history)
        out << " history \"" << texts.history() << "\" vs \"" << model.history << "\"";
    return out.str();
}

TEST(EngineRandomTest, SequencesFollowTheRulesAndOverflowExactlyBeyondTheRange)
{
    // A fixed seed makes each sequence number in a failure message reproducible.
    std::mt19937_64 random(0x656E'6769'6E65'5F72ULL);
    TextMaker texts(random);
    Reached reached;
    int overflows = 0;
    for (std::size_t sequence = 0; sequence < kSequences; ++sequence) {
        // Some sequences use a comma, so pasted texts with either point are read.
        const std::string_view separator = sequence % 4 == 3 ? "," : ".";
        const std::vector<Action> actions = MakeSequence(random, texts, separator);
        StringTexts shown;
        // A new engine and model for each sequence. Reset comes before any key, and the model is
        // given the engine's own NumberText, so both format values alike.
        CalculatorEngine engine(shown, NumberText(separator));
        engine.Reset();
        Model model(engine.numberText(), reached);
        for (std::size_t step = 0; step < actions.size(); ++step) {
            const Action& a = actions[step];
            // The model steps before the engine, so expected is set even when the engine throws.
            bool expected = false;
            bool threw = false;
            std::string other;
            try {
                switch (a.kind) {
                case Kind::Digit:
                    expected = model.Digit(a.text);
                    engine.AppendDigit(a.text);
                    break;
                case Kind::Point:
                    expected = model.Point();
                    engine.AppendPoint();
                    break;
                case Kind::Operator:
                    expected = model.PressOperator(a.op);
                    engine.PressOperator(a.op);
                    break;
                case Kind::Equals:
                    expected = model.PressEquals();
                    engine.PressEquals();
                    break;
                case Kind::Paste:
                    // A paste sets both displays and leaves the flags alone, so nothing is read
                    // and nothing can throw. While flg2 is set, the next operator ignores the
                    // pasted text.
                    model.display = a.text;
                    shown.setDisplay(a.text);
                    break;
                }
            } catch (const OverflowError&) {
                threw = true;
            } catch (const std::exception& e) {
                other = e.what();
            }
            overflows += threw ? 1 : 0;
            const std::string difference = Difference(engine, shown, model);
            // FAIL returns from the test, so the first step where the engine and model part is the
            // only one reported.
            if (threw != expected || !other.empty() || !difference.empty()) {
                std::string keys;
                for (std::size_t i = 0; i <= step; ++i) keys += " " + Describe(actions[i]);
                FAIL() << "sequence " << sequence << " with separator \"" << separator
                       << "\", after" << keys << ": "
                       << (other.empty() ? "" : "threw " + other + "; ")
                       << (threw != expected
                               ? (threw ? "unexpected OverflowError; " : "no OverflowError; ")
                               : "")
                       << (difference.empty() ? "" : "engine vs model:" + difference);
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
    // Each boundary must have been reached at least once, or the generator has drifted away from
    // it.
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
