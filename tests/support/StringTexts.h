#pragma once
// The engine's texts in plain strings, for running the engine without a window.
#include "EngineTexts.h"

#include <string>
#include <string_view>

namespace calc
{

class StringTexts final : public EngineTexts
{
public:
    std::string display() const override { return display_; }
    void setDisplay(std::string_view text) override { display_ = text; }
    std::string history() const override { return history_; }
    void setHistory(std::string_view text) override { history_ = text; }
    void ResultWritten() override { ++resultsWritten_; }
    int resultsWritten() const { return resultsWritten_; }

private:
    std::string display_;
    std::string history_;
    int resultsWritten_ = 0;
};

} // namespace calc
