#pragma once
// The decimal separators the number suites run with: the point, the comma, and U+066B (two
// bytes), so that reading and writing past a separator of more than one byte are covered.
#include <string_view>

inline constexpr std::string_view kDecimalSeparators[] = {".", ",", "\xD9\xAB"};
