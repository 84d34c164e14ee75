#pragma once
// Whether two doubles have the same bits, which tells -0 from +0 where == does not.
#include <bit>
#include <cstdint>

inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
