// ValueToText on every finite bit pattern: the first 8 bytes are the double, an optional
// ninth picks the decimal separator. The text must follow the display layout, be the value
// to 15 significant digits, and read back as a value that writes the same text.
#include "DecimalSeparators.h"
#include "FuzzCheck.h"
#include "NumberText.h"
#include "OverflowError.h"
#include "ReferenceGeneralFormat.h"
#include "SameBits.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double)) return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;
    const std::string_view separator =
        size > sizeof value ? kDecimalSeparators[data[sizeof value] % std::size(kDecimalSeparators)]
                            : ".";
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
    const std::string_view unsignedText = std::string_view(text).substr(negative ? 1 : 0);
    if (value == 0) {
        FUZZ_EXPECT(unsignedText == "0" && (!negative || std::signbit(value)),
                    context() + ": zero must write as \"0\", or \"-0\" when negative");
    } else {
        FUZZ_EXPECT(negative == std::signbit(value), context() + ": wrong sign");
        const reference::GeneralFormReading layout = reference::ReadGeneralFormat(text, separator);
        FUZZ_EXPECT(layout.problem.empty(), context() + ": " + layout.problem);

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
        FUZZ_EXPECT(unsignedText == largest, context() + ": reading it back overflowed");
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
