/*
 * Parses a value as an int. It reads the sign first, then an optional hexadecimal prefix, then
 * digits gathered in 64 bits and checked against 2^31 after each one.
 */
#include "IniInteger.h"

#include <cstdint>

namespace calc
{
namespace
{

int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // Hex letters are out of range in base 10, so "1a" fails as a decimal number.
    return value < base ? value : -1;
}

} // namespace

std::optional<int> ParseIniInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // A bare sign or prefix, as in "-" or "0x", leaves nothing to read and fails.
    if (text.empty()) return std::nullopt;

    // One past the largest magnitude any int can take, so the loop stops long before overflow.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return std::nullopt;
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > kLimit) return std::nullopt;
    }
    // A magnitude of exactly 2^31 is allowed only when negative: "-2147483648" gives INT_MIN,
    // while "2147483648" gives nullopt.
    if (negative) return static_cast<int>(-static_cast<std::int64_t>(magnitude));
    if (magnitude == kLimit) return std::nullopt;
    return static_cast<int>(magnitude);
}

} // namespace calc
