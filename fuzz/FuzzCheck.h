#pragma once
// Failure reporting shared by the fuzz targets: a failed check prints what was expected
// and aborts, so libFuzzer saves the input as a crash.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// details is only built when the check fails, which keeps the passing path cheap.
#define FUZZ_EXPECT(condition, details)                                                            \
    do {                                                                                           \
        if (!(condition)) FuzzFailure(#condition, (details));                                      \
    } while (false)

[[noreturn]] inline void FuzzFailure(const char* condition, const std::string& details)
{
    std::fprintf(stderr, "\n*** check failed: %s\n%s\n", condition, details.c_str());
    std::abort();
}

// Bytes as a C string literal, so a failing text can be pasted into a test.
inline std::string Escaped(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X\"\"", u);
            out += buf;
        }
    }
    return out + "\"";
}

// A double as its exact hexadecimal value and its bits, so a signed zero or NaN shows.
inline std::string Exact(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a (0x%016llX)", value,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return buf;
}
