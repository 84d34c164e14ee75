// TextToValue on arbitrary bytes. The first byte picks the decimal separator, the rest is
// the text. Well-formed text must read as the C library's reader, strtod, reads it (in the
// C locale, which a fuzzer process keeps), overflowing exactly when strtod does; anything
// else reads +0.
#include "DecimalSeparators.h"
#include "FuzzCheck.h"
#include "NumberText.h"
#include "OverflowError.h"
#include "ReferenceNumberGrammar.h"
#include "SameBits.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view separator = kDecimalSeparators[data[0] % std::size(kDecimalSeparators)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const calc::NumberText reader(separator);
    FUZZ_EXPECT(reader.separator() == separator, "separator " + Escaped(separator));

    const auto context = [&] {
        return "text " + Escaped(text) + " with separator " + Escaped(separator);
    };
    double value = 0;
    bool overflow = false;
    try {
        value = reader.TextToValue(text);
    } catch (const calc::OverflowError&) {
        overflow = true;
    } catch (const std::exception& e) {
        FuzzFailure("only OverflowError is thrown", context() + ": " + e.what());
    }

    const std::optional<std::string> number = reference::WellFormedNumber(text, separator);
    if (!number) {
        FUZZ_EXPECT(!overflow, "malformed " + context() + " threw OverflowError");
        FUZZ_EXPECT(SameBits(value, 0.0), "malformed " + context() + " read " + Exact(value));
        return 0;
    }

    errno = 0;
    char* end = nullptr;
    double expected = std::strtod(number->c_str(), &end);
    const bool expectedOverflow = errno == ERANGE && std::fabs(expected) == HUGE_VAL;
    // The recognizer and strtod must agree on where the number ends, or the reference is off.
    FUZZ_EXPECT(end == number->c_str() + number->size(), "strtod stopped early on " + *number);
    FUZZ_EXPECT(overflow == expectedOverflow,
                context() + (overflow ? " threw OverflowError" : " read " + Exact(value)) +
                    "; strtod gave " + Exact(expected) + (errno == ERANGE ? " with ERANGE" : ""));
    if (overflow) return 0;
    if (expected == 0) expected = 0.0; // a negative zero reads as +0
    FUZZ_EXPECT(SameBits(value, expected),
                context() + " read " + Exact(value) + ", strtod " + Exact(expected));
    return 0;
}
