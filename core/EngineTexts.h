#pragma once
// The two texts the engine works on: the display and the history line.
// In the program they belong to the window's controls.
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

} // namespace calc
