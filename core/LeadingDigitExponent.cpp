#include "LeadingDigitExponent.h"

#include <algorithm>

namespace calc
{
namespace
{

// The written exponent after "e", saturated at the limit on either side.
std::int64_t WrittenExponent(std::string_view exponent)
{
    bool negative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        exponent.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (char c : exponent) value = std::min(value * 10 + (c - '0'), kExponentLimit);
    return negative ? -value : value;
}

} // namespace

std::optional<std::int64_t> LeadingDigitExponent(std::string_view number)
{
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const std::int64_t exponent =
        e == std::string_view::npos ? 0 : WrittenExponent(number.substr(e + 1));
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return std::nullopt;
    // Digit k places left of the point stands for 10^(k-1); one right of it for 10^-1.
    const std::int64_t place = first < point ? static_cast<std::int64_t>(point - first) - 1
                                             : -static_cast<std::int64_t>(first - point);
    return place + exponent;
}

} // namespace calc
