#pragma once
// Turns values into display text and back; does no arithmetic.
// Writing uses the decimal separator it was given; reading takes "." and that separator.
#include "WrittenNumber.h"

#include <string>
#include <string_view>

namespace calc
{

class NumberText
{
public:
    // separator: one character as UTF-8. Anything else, or one that would clash with the
    // number grammar (a digit, sign, "e", space), falls back to ".".
    explicit NumberText(std::string_view separator = ".");

    const std::string& separator() const { return separator_; }

    // Malformed or empty text reads as 0; throws OverflowError only when the value of the
    // text lies beyond the Double range.
    double TextToValue(std::string_view text) const;

    // General format with 15 significant digits. The engine hands it finite values only; an
    // infinity is written "INF" or "-INF" and a not-a-number "NAN", which read back as 0.
    WrittenNumber ValueToText(double value) const;

private:
    // The full grammar, from the mantissa at i on: the locale separator, malformed text and
    // values beyond the range.
    double ReadWithGrammar(std::string_view text, std::size_t i, bool negative) const;

    std::string separator_;
};

} // namespace calc
