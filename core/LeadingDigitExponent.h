#pragma once
// Where a decimal number's first significant digit stands, read from its text alone, so
// that a number too far out for a double still tells whether it is too large or too small.
#include <cstdint>
#include <optional>
#include <string_view>

namespace calc
{

// Larger exponents are cut to this, so texts with exponents of any length are read.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000;

// number: digits, an optional "." and digits, then optionally "e" or "E", a sign and
// digits. The power of ten of its first non-zero digit (12.5 -> 1, 0.04 -> -2,
// 3e5 -> 5), or nothing when every digit is zero.
std::optional<std::int64_t> LeadingDigitExponent(std::string_view number);

} // namespace calc
