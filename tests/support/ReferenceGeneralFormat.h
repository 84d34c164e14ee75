#pragma once
// The display's general format checked on its own, without the code under test, for the
// checks that compare written numbers with the values they stand for. An optional "-",
// then at most 15 significant digits: no leading zeros but a lone one before the point, no
// point without digits after it, no trailing zeros after one. Fixed form for decimal
// exponents from -4 to 14; otherwise one non-zero digit, the fraction, and "E" with an
// optional "-" and one to three digits without a leading zero. The point is the separator.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace reference
{

struct GeneralFormReading {
    std::string problem; // empty when the text is in the format, else what is wrong
    std::string number;  // the number without its sign, in strtod's syntax
    int exponent = 0;    // the decimal exponent of the first significant digit
};

inline bool AllDigits(std::string_view text)
{
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

inline GeneralFormReading ReadGeneralFormat(std::string_view text, std::string_view separator)
{
    GeneralFormReading reading;
    const auto fail = [&](const char* problem) {
        reading.problem = problem;
        return reading;
    };
    if (text.starts_with('-')) text.remove_prefix(1);
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find(separator);
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos
                                          ? std::string_view()
                                          : mantissa.substr(point + separator.size());
    if (whole.empty() || !AllDigits(whole)) return fail("the part before the point is not digits");
    if (!AllDigits(fraction)) return fail("the fraction is not all digits");
    if (point != std::string_view::npos && fraction.empty()) return fail("a point without digits");
    if (!fraction.empty() && fraction.back() == '0') return fail("a trailing zero");
    reading.number = std::string(whole);
    if (!fraction.empty()) reading.number += "." + std::string(fraction);
    const std::string digits = std::string(whole) + std::string(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && digits.find_last_not_of('0') - first >= 15) {
        return fail("more than 15 significant digits");
    }

    if (e != std::string_view::npos) {
        if (whole.size() != 1 || whole[0] == '0') {
            return fail("scientific form needs one non-zero digit before the point");
        }
        std::string_view power = text.substr(e + 1);
        const bool negative = power.starts_with('-');
        if (negative) power.remove_prefix(1);
        if (power.empty() || power.size() > 3 || !AllDigits(power)) {
            return fail("the exponent is not 1 to 3 digits after an optional '-'");
        }
        if (power[0] == '0') return fail("a leading zero in the exponent");
        reading.exponent = std::atoi(std::string(power).c_str()) * (negative ? -1 : 1);
        if (reading.exponent >= -4 && reading.exponent <= 14) {
            return fail("scientific form for an exponent that fixed form shows");
        }
        reading.number += "e" + std::string(text.substr(e + 1));
        return reading;
    }
    if (whole != "0") {
        if (whole[0] == '0') return fail("a leading zero");
        reading.exponent = static_cast<int>(whole.size()) - 1;
    } else if (!fraction.empty()) {
        reading.exponent = -static_cast<int>(fraction.find_first_not_of('0')) - 1;
    }
    if (reading.exponent < -4 || reading.exponent > 14) {
        return fail("fixed form for an exponent that needs scientific form");
    }
    return reading;
}

} // namespace reference
