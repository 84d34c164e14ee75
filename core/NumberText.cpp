#include "NumberText.h"

#include "LeadingDigitExponent.h"
#include "OverflowError.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace calc
{
namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length in bytes of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
std::size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Significant digits D and exponent E, value = 0.D x 10^E: up to 18 as first written, then
// up to 15 without trailing zeros once RoundToFifteen has cut them.
struct Digits {
    char digit[18];
    int count = 0;
    int exponent = 0;
};

// Cuts 18 (or fewer) digits to 15, rounding half up at the 16th, and drops trailing zeros.
void RoundToFifteen(Digits& d)
{
    if (d.count > 15) {
        const bool up = d.digit[15] >= '5';
        d.count = 15;
        if (up) {
            int i = 14;
            while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
            if (i < 0) {
                d.digit[0] = '1';
                d.count = 1;
                ++d.exponent;
            } else {
                ++d.digit[i];
            }
        }
    }
    while (d.count > 1 && d.digit[d.count - 1] == '0') --d.count;
}

// Reads the "d.ddd...e[+-]xx" that std::to_chars writes in scientific format.
void ParseScientific(std::string_view text, Digits& d)
{
    const std::size_t e = text.find('e');
    d.count = 0;
    for (std::size_t i = 0; i < e && d.count < static_cast<int>(sizeof d.digit); ++i)
        if (text[i] != '.') d.digit[d.count++] = text[i];
    std::size_t exponentBegin = e + 1;
    if (text[exponentBegin] == '+') ++exponentBegin;
    int exponent = 0;
    std::from_chars(text.data() + exponentBegin, text.data() + text.size(), exponent);
    d.exponent = exponent + 1; // d.ddd x 10^x is 0.dddd x 10^(x+1)
}

// The magnitude to 18 significant digits, correctly rounded, then to 15 half up.
Digits FifteenDigits(double magnitude)
{
    char buf[32];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    Digits d;
    ParseScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), d);
    RoundToFifteen(d);
    return d;
}

// One UTF-8 character that cannot be taken for part of a number.
bool IsUsableSeparator(std::string_view separator)
{
    if (separator.empty() ||
        Utf8Length(static_cast<unsigned char>(separator[0])) != separator.size())
        return false;
    for (std::size_t i = 1; i < separator.size(); ++i)
        if ((static_cast<unsigned char>(separator[i]) & 0xC0) != 0x80) return false;
    if (separator.size() == 1) {
        const char c = separator[0];
        if (IsDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E' || c == ' ' ||
            static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

} // namespace

NumberText::NumberText(std::string_view separator)
    : separator_(IsUsableSeparator(separator) ? separator : ".")
{
}

double NumberText::TextToValue(std::string_view text) const
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The common case: from a digit or point on, std::from_chars reads exactly the rest of
    // the grammar, so when it takes the whole text in range its value is the answer.
    if (i < n && (IsDigit(text[i]) || text[i] == '.')) {
        double value = 0;
        const auto result = std::from_chars(text.data() + i, text.data() + n, value);
        if (result.ec == std::errc() && result.ptr == text.data() + n)
            return negative ? 0.0 - value : value;
    }
    return ReadWithGrammar(text, i, negative);
}

double NumberText::ReadWithGrammar(std::string_view text, std::size_t i, bool negative) const
{
    const std::size_t n = text.size();
    const std::size_t mantissaBegin = i;
    while (i < n && IsDigit(text[i])) ++i;
    const std::size_t integerDigits = i - mantissaBegin;
    std::size_t separatorAt = std::string_view::npos; // a locale separator used as the point
    std::size_t fractionDigits = 0;
    if (i < n &&
        (text[i] == '.' || (separator_ != "." && text.substr(i).starts_with(separator_)))) {
        if (text[i] != '.') separatorAt = i;
        i += text[i] == '.' ? 1 : separator_.size();
        const std::size_t fractionBegin = i;
        while (i < n && IsDigit(text[i])) ++i;
        fractionDigits = i - fractionBegin;
    }
    if (integerDigits + fractionDigits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponentDigitsBegin = i;
        while (i < n && IsDigit(text[i])) ++i;
        if (i == exponentDigitsBegin) return 0;
    }
    if (i != n) return 0;

    std::string_view number = text.substr(mantissaBegin);
    std::string copy;
    if (separatorAt != std::string_view::npos) {
        copy.reserve(number.size());
        copy.append(text.substr(mantissaBegin, separatorAt - mantissaBegin));
        copy += '.';
        copy.append(text.substr(separatorAt + separator_.size()));
        number = copy;
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range: a first digit worth 1 or more means too large, else too small.
        const auto leading = LeadingDigitExponent(number);
        if (leading && *leading >= 0) throw OverflowError();
        value = 0; // below the smallest subnormal
    }
    return negative ? 0.0 - value : value;
}

WrittenNumber NumberText::ValueToText(double value) const
{
    char buf[WrittenNumber::kCapacity];
    char* out = buf;
    const auto put = [&out](std::string_view s) {
        for (char c : s) *out++ = c;
    };
    if (std::isnan(value)) return WrittenNumber("NAN");
    if (std::signbit(value)) *out++ = '-';
    if (std::isinf(value)) {
        put("INF");
        return WrittenNumber(buf, out);
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        *out++ = '0';
        return WrittenNumber(buf, out);
    }
    const Digits d = FifteenDigits(magnitude);
    const std::string_view digits(d.digit, static_cast<std::size_t>(d.count));
    const int e = d.exponent;
    if (e > 15 || e < -3) {
        *out++ = digits[0];
        if (d.count > 1) {
            put(separator_);
            put(digits.substr(1));
        }
        *out++ = 'E';
        out = std::to_chars(out, buf + sizeof buf, e - 1).ptr;
    } else if (e <= 0) {
        *out++ = '0';
        put(separator_);
        for (int z = 0; z < -e; ++z) *out++ = '0';
        put(digits);
    } else if (d.count <= e) {
        put(digits);
        for (int z = d.count; z < e; ++z) *out++ = '0';
    } else {
        put(digits.substr(0, static_cast<std::size_t>(e)));
        put(separator_);
        put(digits.substr(static_cast<std::size_t>(e)));
    }
    return WrittenNumber(buf, out);
}

} // namespace calc
