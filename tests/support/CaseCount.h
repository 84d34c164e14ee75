#pragma once
// How many random cases a suite runs. The full count is the suite's own; a build that pays
// for every case many times over (the sanitizers) divides it by CALCULATOR_CASE_DIVISOR.
#include <cstddef>
#include <cstdlib>
#include <string>

inline std::size_t CaseCount(std::size_t full)
{
    const char* divisor = std::getenv("CALCULATOR_CASE_DIVISOR");
    if (!divisor) return full;
    const long value = std::strtol(divisor, nullptr, 10);
    return value > 1 ? full / static_cast<std::size_t>(value) : full;
}
