#pragma once
// Runs the engine by key captions, the way the engine tests write their rows: digits, ".",
// "+", "-", "×", "÷", "="; a run of digits and points ("100") is pressed key by key;
// "{text}" puts text into the display by hand, as a user editing it would. Keys are
// separated by spaces; "{text}" runs to the first "}" before a space or the end, so the
// text may hold spaces.
#include "CalculatorEngine.h"
#include "StringTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calc
{

inline constexpr std::array<std::pair<std::string_view, Operator>, 4> kOperatorKeys = {{
    {"+", Operator::Add},
    {"-", Operator::Subtract},
    {"×", Operator::Multiply},
    {"÷", Operator::Divide},
}};

// The caption of an operator's key, which the history shows too; empty for None.
inline std::string_view OperatorKey(Operator op)
{
    for (const auto& [caption, keyOp] : kOperatorKeys) {
        if (keyOp == op) return caption;
    }
    return {};
}

// Presses one key on the engine whose texts are texts.
inline void PressKey(CalculatorEngine& engine, EngineTexts& texts, std::string_view key)
{
    if (key.size() >= 2 && key.front() == '{' && key.back() == '}') {
        texts.setDisplay(key.substr(1, key.size() - 2));
        return;
    }
    if (key == "=") {
        engine.PressEquals();
        return;
    }
    for (const auto& [caption, op] : kOperatorKeys) {
        if (key == caption) {
            engine.PressOperator(op);
            return;
        }
    }
    if (key.empty() || key.find_first_not_of("0123456789.") != std::string_view::npos) {
        ADD_FAILURE() << "unknown key " << key;
        return;
    }
    for (const char c : key) {
        if (c == '.')
            engine.AppendPoint();
        else
            engine.AppendDigit(std::string(1, c));
    }
}

inline std::vector<std::string> SplitKeys(std::string_view keys)
{
    std::vector<std::string> split;
    for (std::size_t at = 0; at < keys.size();) {
        if (keys[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = keys.find(keys[at] == '{' ? "} " : " ", at);
        end = end == std::string_view::npos ? keys.size() : end + (keys[at] == '{' ? 1 : 0);
        split.emplace_back(keys.substr(at, end - at));
        at = end;
    }
    return split;
}

// An engine on plain strings, reset and ready for keys.
class KeyDriver
{
public:
    explicit KeyDriver(std::string_view separator = ".") : engine(texts, NumberText(separator))
    {
        engine.Reset();
    }

    void Press(std::string_view keys)
    {
        for (const std::string& key : SplitKeys(keys)) PressKey(engine, texts, key);
    }

    StringTexts texts;
    CalculatorEngine engine;
};

} // namespace calc
