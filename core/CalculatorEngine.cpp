/*
 * Runs an immediate-execution calculator. Digit, point, operator and equals presses change State
 * and the display and history texts through EngineTexts, and NumberText converts between text and
 * double. The first operator stores the display in vari with a pending func. Each later operator
 * or equals hands the display to Calculate, which applies func to vari and the display, writes the
 * history and result, and calls ResultWritten. An OverflowError from reading the display or from
 * Apply leaves the public method that caused it.
 */
#include "CalculatorEngine.h"

#include "OverflowError.h"
#include "Unreachable.h"

#include <cmath>
#include <string>
#include <utility>

namespace calc
{
namespace
{

// Only a pending operator is ever written to the history.
std::string_view OperatorSymbol(Operator op)
{
    switch (op) {
    case Operator::Add: return " + ";
    case Operator::Subtract: return " - ";
    case Operator::Multiply: return " × ";
    case Operator::Divide: return " ÷ ";
    case Operator::None: break;
    }
    Unreachable();
}

// a op b in binary64, for a pending operator. Overflow is detected from the result, not
// trapped: the operands are always finite, so an infinite sum, difference or product can
// only be an overflow.
double Apply(Operator op, double a, double b)
{
    const auto checked = [](double r) {
        if (!std::isfinite(r)) throw OverflowError();
        return r;
    };
    switch (op) {
    case Operator::Add: return checked(a + b);
    case Operator::Subtract: return checked(a - b);
    case Operator::Multiply: return checked(a * b);
    case Operator::Divide: {
        // Division by zero, 0/0 and an overflowing quotient all give 0.
        if (b == 0) return 0;
        const double r = a / b;
        return std::isfinite(r) ? r : 0;
    }
    case Operator::None: break;
    }
    Unreachable();
}

} // namespace

CalculatorEngine::CalculatorEngine(EngineTexts& texts, NumberText numberText)
    : texts_(texts), numberText_(std::move(numberText))
{
}

void CalculatorEngine::Reset()
{
    // Leaves both texts empty and every flag, the operator and both numbers at their defaults.
    texts_.setHistory("");
    texts_.setDisplay("");
    state_ = State{};
}

void CalculatorEngine::StartEntryIfFinished()
{
    // A finished value is replaced, not extended, by the next digit or point. After equals the
    // pending operation is also dropped, so the next operator takes the new entry as its first
    // operand.
    if (state_.flg2) {
        texts_.setDisplay("");
        state_.flg2 = false;
    }
    if (state_.flg3) {
        state_.func = Operator::None;
        state_.flg1 = false;
        state_.flg3 = false;
    }
}

void CalculatorEngine::AppendDigit(std::string_view digit)
{
    StartEntryIfFinished();
    texts_.setDisplay(texts_.display() + std::string(digit));
}

void CalculatorEngine::AppendPoint()
{
    StartEntryIfFinished();
    const std::string display = texts_.display();
    if (display.find('.') == std::string::npos) texts_.setDisplay(display + ".");
}

void CalculatorEngine::PressOperator(Operator op)
{
    // While a finished value is shown there is no new entry, so t is empty and a second operator
    // only replaces the pending one: 2 + × 3 = gives 6.
    const std::string t = state_.flg2 ? std::string() : texts_.display();
    state_.flg3 = false;
    if (state_.flg1) {
        if (t.empty()) {
            state_.func = op;
            return;
        }
        // Chains operations: in 2 + 3 ×, the × folds 5 into vari before it becomes the pending
        // operator.
        Calculate();
        state_.func = op;
        state_.flg2 = true;
        return;
    }
    if (!t.empty() && t != "-" && t != "+") {
        state_.vari = numberText_.TextToValue(t);
        state_.flg1 = true;
        state_.func = op;
        state_.flg2 = true;
        return;
    }
    switch (op) {
    case Operator::Add:
    case Operator::Subtract:
        // A lone sign starts a signed first operand.
        texts_.setDisplay(op == Operator::Add ? "+" : "-");
        state_.flg2 = false;
        break;
    case Operator::None:
    case Operator::Multiply:
    case Operator::Divide: break;
    }
}

void CalculatorEngine::PressEquals()
{
    // With no new entry the last right operand is used again, so 2 + 3 = = shows 5, then 8.
    const bool entryEmpty = state_.flg2 || texts_.display().empty();
    if (state_.flg1) {
        if (entryEmpty) texts_.setDisplay(numberText_.ValueToText(state_.prev));
        Calculate();
    }
    state_.flg2 = true;
    state_.flg3 = true;
}

void CalculatorEngine::Calculate()
{
    if (state_.func == Operator::None) return;
    const double b = numberText_.TextToValue(texts_.display());
    std::string history = numberText_.ValueToText(state_.vari);
    history += OperatorSymbol(state_.func);
    history += numberText_.ValueToText(b).view();
    history += " = ";
    // Written before Apply: if Apply throws, the history keeps the operation without a result, and
    // vari, prev and the display stay as they were.
    texts_.setHistory(history);
    const double result = Apply(state_.func, state_.vari, b);
    state_.vari = result;
    const WrittenNumber shown = numberText_.ValueToText(result);
    texts_.setDisplay(shown);
    history += shown.view();
    texts_.setHistory(history);
    state_.prev = b;
    texts_.ResultWritten();
}

} // namespace calc
