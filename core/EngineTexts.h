#pragma once
// The two texts the engine works on: the display and the history line.
// In the program they belong to the window's controls; tests keep them in strings.
#include <string>
#include <string_view>

namespace calc
{

class EngineTexts
{
public:
    virtual ~EngineTexts() = default;
    virtual std::string display() const = 0;
    virtual void setDisplay(std::string_view text) = 0;
    virtual std::string history() const = 0;
    virtual void setHistory(std::string_view text) = 0;
    // Told once each time a calculation has written its result to the display and finished
    // the history line; digits, the point and a lone sign are entries, not results.
    virtual void ResultWritten() = 0;
};

// Plain strings, for running the engine without a window.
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
