#pragma once
// The calculator's immediate-execution state machine. It knows nothing of widgets;
// it reads and writes the display and history texts and converts numbers with NumberText.
#include "EngineTexts.h"
#include "NumberText.h"
#include "Operator.h"

#include <string_view>

namespace calc
{

class CalculatorEngine
{
public:
    struct State {
        double vari = 0;   // accumulator: left operand, then the running result
        double prev = 0;   // right operand of the last completed operation
        bool flg1 = false; // a calculation is under way
        bool flg2 = false; // the display shows a finished value
        bool flg3 = false; // the last completing action was equals
        Operator func = Operator::None;
        bool operator==(const State&) const = default;
    };

    CalculatorEngine(EngineTexts& texts, NumberText numberText);

    void Reset();
    void AppendDigit(std::string_view digit);
    void AppendPoint();
    void PressOperator(Operator op);
    void PressEquals();

    const State& state() const { return state_; }
    const NumberText& numberText() const { return numberText_; }

private:
    void Calculate();
    void StartEntryIfFinished();

    EngineTexts& texts_;
    NumberText numberText_;
    State state_;
};

} // namespace calc
