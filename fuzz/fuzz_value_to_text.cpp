// ValueToText on every finite bit pattern: the first 8 bytes are the double, an optional
// ninth picks the decimal separator. The text must follow the display layout, be the value
// to 15 significant digits, and read back as a value that writes the same text.
#include "FuzzCheck.h"
#include "NumberText.h"
#include "OverflowError.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace
{

constexpr std::string_view kSeparators[] = {".", ",", "\xD9\xAB"};

// What the layout check learned from a text, for the value checks after it.
struct Layout {
    std::string number;  // the text in strtod's syntax
    int exponent = 0;    // decimal exponent of the first significant digit
    int significant = 0; // digits from the first to the last non-zero one
};

std::size_t CountSignificant(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    return digits.find_last_not_of('0') - first + 1;
}

// Checks the layout rules and fails with the reason; text has no sign.
template <class Context>
Layout CheckLayout(std::string_view text, std::string_view separator, const Context& context)
{
    Layout layout;
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find(separator);
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos
                                          ? std::string_view()
                                          : mantissa.substr(point + separator.size());
    FUZZ_EXPECT(!whole.empty() && whole.find_first_not_of("0123456789") == std::string_view::npos,
                context() + ": the part before the point is not all digits");
    FUZZ_EXPECT(fraction.find_first_not_of("0123456789") == std::string_view::npos,
                context() + ": the fraction is not all digits");
    FUZZ_EXPECT(point == std::string_view::npos || !fraction.empty(),
                context() + ": a point without digits after it");
    FUZZ_EXPECT(fraction.empty() || fraction.back() != '0', context() + ": trailing zero");
    layout.number = std::string(whole);
    if (!fraction.empty()) layout.number += "." + std::string(fraction);
    layout.significant =
        static_cast<int>(CountSignificant(std::string(whole) + std::string(fraction)));
    FUZZ_EXPECT(layout.significant <= 15, context() + ": more than 15 significant digits");

    if (e != std::string_view::npos) {
        FUZZ_EXPECT(whole.size() == 1 && whole[0] != '0',
                    context() + ": scientific form needs one non-zero digit before the point");
        std::string_view digits = text.substr(e + 1);
        const bool negative = digits.starts_with('-');
        if (negative) digits.remove_prefix(1);
        FUZZ_EXPECT(!digits.empty() && digits.size() <= 3 &&
                        digits.find_first_not_of("0123456789") == std::string_view::npos,
                    context() + ": exponent is not 1 to 3 digits after an optional '-'");
        FUZZ_EXPECT(digits[0] != '0', context() + ": leading zero in the exponent");
        layout.exponent = std::atoi(std::string(digits).c_str()) * (negative ? -1 : 1);
        FUZZ_EXPECT(layout.exponent >= 15 || layout.exponent < -4,
                    context() + ": scientific form for an exponent that fixed form shows");
        layout.number += "e" + std::string(text.substr(e + 1));
        return layout;
    }
    if (whole != "0") {
        FUZZ_EXPECT(whole[0] != '0', context() + ": leading zero");
        layout.exponent = static_cast<int>(whole.size()) - 1;
    } else if (!fraction.empty()) {
        layout.exponent = -static_cast<int>(fraction.find_first_not_of('0')) - 1;
    }
    FUZZ_EXPECT(layout.exponent <= 14 && layout.exponent >= -4,
                context() + ": fixed form for an exponent that needs scientific form");
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double)) return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;
    const std::string_view separator =
        size > sizeof value ? kSeparators[data[sizeof value] % std::size(kSeparators)] : ".";
    const calc::NumberText numbers(separator);

    std::string text;
    try {
        text = numbers.ValueToText(value);
    } catch (const std::exception& e) {
        FuzzFailure("ValueToText does not throw", Exact(value) + ": " + e.what());
    }
    const auto context = [&] {
        return Exact(value) + " with separator " + Escaped(separator) + " wrote " + Escaped(text);
    };

    const bool negative = text.starts_with('-');
    const std::string_view unsigned_text = std::string_view(text).substr(negative ? 1 : 0);
    if (value == 0) {
        FUZZ_EXPECT(unsigned_text == "0" && (!negative || std::signbit(value)),
                    context() + ": zero must write as \"0\", or \"-0\" when negative");
    } else {
        FUZZ_EXPECT(negative == std::signbit(value), context() + ": wrong sign");
        const Layout layout = CheckLayout(unsigned_text, separator, context);

        // The digits come from 18 correctly rounded ones cut to 15 half up, so they lie within
        // half a unit of the 15th digit plus half a unit of the 18th (0.5005 units). Reading
        // the text as a long double errs by at most 2^-64 of it, under 0.00006 units; the
        // margin covers that. The exact digits near ties are the MPFR test's business; this
        // catches every digit that is off by more.
        const long double written = std::strtold(layout.number.c_str(), nullptr);
        const long double unit = std::pow(10.0L, layout.exponent - 14);
        const long double error = std::fabs(written - std::fabs(static_cast<long double>(value)));
        FUZZ_EXPECT(error <= unit * 0.5006L, context() + ": not the value to 15 digits");
    }

    // Reading back: the same text again, except for the few largest magnitudes whose text
    // lies beyond the range and the negative zero, which reads as +0.
    double back = 0;
    try {
        back = numbers.TextToValue(text);
    } catch (const calc::OverflowError&) {
        const std::string largest = "1" + std::string(separator) + "79769313486232E308";
        FUZZ_EXPECT(unsigned_text == largest, context() + ": reading it back overflowed");
        return 0;
    } catch (const std::exception& e) {
        FuzzFailure("TextToValue throws only OverflowError", context() + ": " + e.what());
    }
    if (value == 0) {
        FUZZ_EXPECT(SameBits(back, 0.0), context() + ": zero read back as " + Exact(back));
        return 0;
    }
    const std::string again = numbers.ValueToText(back);
    FUZZ_EXPECT(again == text,
                context() + ": read back as " + Exact(back) + " which writes " + Escaped(again));
    return 0;
}
