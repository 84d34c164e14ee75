#pragma once
// The display's number grammar recognized on its own, without the code under test, for
// the checks that compare NumberText against strtod:
// [spaces][sign]digits[point digits][e[sign]digits], at least one mantissa digit, nothing
// after; the point is "." or the locale separator.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace reference
{

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number in strtod's syntax (point as "."), or nullopt for malformed text.
inline std::optional<std::string> WellFormedNumber(std::string_view text,
                                                   std::string_view separator)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    std::string number;
    const auto takeDigits = [&] {
        const std::size_t from = i;
        while (i < n && IsDigit(text[i])) number += text[i++];
        return i - from;
    };
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
    std::size_t mantissaDigits = takeDigits();
    if (i < n && (text[i] == '.' || text.substr(i).starts_with(separator))) {
        i += text[i] == '.' ? 1 : separator.size();
        number += '.';
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        number += text[i++];
        if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
        if (takeDigits() == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    return number;
}

} // namespace reference
