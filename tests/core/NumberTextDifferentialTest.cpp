// ValueToText checked against MPFR's correctly rounded digits on a few million seeded values,
// plus the read-back property on the same values.
#include "CaseCount.h"
#include "NumberText.h"
#include "OverflowError.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace calc
{
namespace
{

const std::size_t kValueCount = CaseCount(3'000'000);
constexpr int kMaxReported = 10;

// Shows the exact bits as well as a decimal that reads back to them.
std::string Hex(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a (%.17g)", v, v);
    return buf;
}

double Parse(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Moves a positive finite value by `ulps` representable steps, staying positive and finite.
double StepUlps(double v, int ulps)
{
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v)) + ulps;
    const double stepped = std::bit_cast<double>(static_cast<std::uint64_t>(bits));
    return bits > 0 && std::isfinite(stepped) ? stepped : v;
}

// The mix the comparison runs on. Plain random bit patterns cover the whole range but almost
// never hit the interesting places, so those are built on purpose: subnormals, values next to
// powers of ten and to the layout switches, and values whose 16th-18th digits sit at ...500.
std::vector<double> MakeValues()
{
    std::mt19937_64 rng(0x6E75'6D62'6572'7478ULL);
    auto below = [&](std::uint64_t n) { return rng() % n; };
    auto between = [&](std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo + 1)));
    };
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };

    std::vector<double> values = {
        0.0, -0.0,      DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN,     -DBL_TRUE_MIN,
        1.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,  1e15,    1e-4,     999999999999999.5};
    values.reserve(kValueCount);
    auto add = [&](double magnitude) {
        if (std::isfinite(magnitude) && magnitude != 0)
            values.push_back(below(2) ? -magnitude : magnitude);
    };

    while (values.size() < kValueCount) {
        const auto kind = below(100);
        if (kind < 35) { // any finite bit pattern
            const double v = std::bit_cast<double>(rng());
            if (std::isfinite(v)) values.push_back(v);
        } else if (kind < 40) { // subnormal, down to a handful of mantissa bits
            add(std::bit_cast<double>((rng() & ((1ULL << 52) - 1)) >> below(53)));
        } else if (kind < 50) { // next to 10^k, or next to the point that rounds up to it
            const auto k = between(-323, 308);
            const bool tie = below(2);
            const double p =
                Parse((tie ? "9.999999999999995e" : "1e") + std::to_string(tie ? k - 1 : k));
            if (p != 0 && std::isfinite(p)) add(StepUlps(p, static_cast<int>(between(-4, 4))));
        } else if (kind < 55) { // around the fixed/scientific switches and the range ends
            static const double kAnchors[] = {
                1e15, 999999999999999.5, 1e-4, 9.999999999999995e-5, DBL_MIN, DBL_MAX};
            const double anchor = kAnchors[below(std::size(kAnchors))];
            const auto step = static_cast<int>(between(-64, 64));
            add(StepUlps(anchor, anchor == DBL_MAX ? -std::abs(step) : step));
        } else if (kind < 80) { // digits 16-18 close to 500: 15 random digits then "5"
            const auto head = between(100'000'000'000'000, 999'999'999'999'999);
            const auto exponent = below(10) < 7 ? between(-22, 2) : between(-338, 292);
            const double v = Parse(std::to_string(head) + "5e" + std::to_string(exponent));
            add(StepUlps(v, static_cast<int>(between(-3, 3))));
        } else if (kind < 85) { // exact ties: k + odd/2^j has 16 digits, the last one a 5
            const auto j = static_cast<int>(between(1, 3));
            std::int64_t lowest = 1;
            for (int i = 0; i < 15 - j; ++i) lowest *= 10;
            const auto k = between(lowest, lowest * 10 - 1);
            const auto odd = 2 * between(0, (1 << (j - 1)) - 1) + 1;
            add(static_cast<double>(k) + std::ldexp(static_cast<double>(odd), -j));
        } else if (kind < 95) { // the range people type in: about 1e-6 to 1e19
            add(std::pow(10.0, uniform(-6, 19)));
        } else { // integers and small fractions
            if (below(2))
                add(static_cast<double>(between(1, 1LL << 53)));
            else
                add(static_cast<double>(between(1, 1000)) / static_cast<double>(between(1, 1000)));
        }
    }
    return values;
}

const std::vector<double>& Values()
{
    static const std::vector<double> kValues = MakeValues();
    return kValues;
}

// The 15-digit result of one magnitude: D without trailing zeros, value = 0.D x 10^E.
struct Fifteen {
    std::string digits;
    long exponent = 0;
    bool carried = false; // the rounding ran out of the first digit
};

// Rounds 18 correctly rounded digits to 15, half up at the 16th, on an integer so this shares
// nothing with the digit-string carry in the code under test.
Fifteen RoundHalfUp(const char* digits18, long exponent)
{
    constexpr std::uint64_t kTen15 = 1'000'000'000'000'000;
    std::uint64_t n = 0;
    for (int i = 0; i < 15; ++i) n = n * 10 + static_cast<std::uint64_t>(digits18[i] - '0');
    if (digits18[15] >= '5') ++n;
    Fifteen f;
    if (n == kTen15) {
        n = kTen15 / 10;
        ++exponent;
        f.carried = true;
    }
    f.digits = std::to_string(n);
    f.digits.erase(f.digits.find_last_not_of('0') + 1);
    f.exponent = exponent;
    return f;
}

std::string Layout(bool negative, const Fifteen& f, std::string_view separator)
{
    const std::string& d = f.digits;
    const long e = f.exponent;
    const long count = static_cast<long>(d.size());
    std::string out = negative ? "-" : "";
    if (e > 15 || e < -3) {
        out += d[0];
        if (count > 1) out.append(separator).append(d, 1);
        out += "E" + std::to_string(e - 1);
    } else if (e <= 0) {
        out.append("0").append(separator).append(static_cast<std::size_t>(-e), '0').append(d);
    } else {
        for (long i = 0; i < e; ++i) out += i < count ? d[static_cast<std::size_t>(i)] : '0';
        if (count > e) out.append(separator).append(d, static_cast<std::size_t>(e));
    }
    return out;
}

// What one value has to look like, worked out from MPFR's digits.
class Reference
{
public:
    Reference() { mpfr_init2(x_, 53); }
    ~Reference() { mpfr_clear(x_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Also says whether plain round-to-nearest straight to 15 digits gives another text,
    // which happens only when the 18 digits end in 500.
    std::string Text(double value, std::string_view separator, bool* naiveDiffers = nullptr,
                     bool* carried = nullptr)
    {
        if (value == 0) return std::signbit(value) ? "-0" : "0";
        mpfr_set_d(x_, std::fabs(value), MPFR_RNDN); // exact at 53 bits
        char digits[24];
        mpfr_exp_t exponent = 0;
        mpfr_get_str(digits, &exponent, 10, 18, x_, MPFR_RNDN);
        const Fifteen f = RoundHalfUp(digits, static_cast<long>(exponent));
        if (naiveDiffers) {
            *naiveDiffers = false;
            if (std::string_view(digits + 15, 3) == "500") {
                char nearest[24];
                mpfr_exp_t e15 = 0;
                mpfr_get_str(nearest, &e15, 10, 15, x_, MPFR_RNDN);
                std::string n(nearest);
                n.erase(n.find_last_not_of('0') + 1);
                *naiveDiffers = n != f.digits || e15 != f.exponent;
            }
        }
        if (carried) *carried = f.carried;
        return Layout(std::signbit(value), f, separator);
    }

private:
    mpfr_t x_;
};

// The oracle itself against texts worked out by hand, so a wrong reference cannot hide a
// wrong formatter. 321666.2284311275 is exactly 321666.22843112749978...: its 18 digits end in
// 500, so half up gives ...128 where direct rounding would give ...127.
TEST(NumberTextReference, MatchesHandWorkedTexts)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {0.05, "0.05"},
        {1.5e-7, "1.5E-7"},
        {2e20, "2E20"},
        {1.5e14, "150000000000000"},
        {1e15, "1E15"},
        {1e-4, "0.0001"},
        {1e-5, "1E-5"},
        {-0.0, "-0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-2.0 / 3, "-0.666666666666667"},
        {999999999999999.5, "1E15"},
        {999999999999999.375, "999999999999999"},
        {321666.2284311275, "321666.228431128"},
        {DBL_MAX, "1.79769313486232E308"},
        {DBL_TRUE_MIN, "4.94065645841247E-324"},
    };
    Reference reference;
    for (const auto& c : cases) EXPECT_EQ(reference.Text(c.value, "."), c.text) << Hex(c.value);
    EXPECT_EQ(reference.Text(12.5, ","), "12,5");
    EXPECT_EQ(reference.Text(1.5e-7, ","), "1,5E-7");
}

struct Comparison {
    std::size_t checked = 0;
    std::size_t mismatches = 0;
    std::size_t naiveDiffers = 0;
    std::size_t carried = 0;
};

Comparison Compare(std::string_view separator, std::size_t stride)
{
    const NumberText text{separator};
    Reference reference;
    Comparison result;
    const auto& values = Values();
    for (std::size_t i = 0; i < values.size(); i += stride) {
        const double v = values[i];
        bool naive = false;
        bool carried = false;
        const std::string expected = reference.Text(v, separator, &naive, &carried);
        const std::string actual = text.ValueToText(v);
        ++result.checked;
        result.naiveDiffers += naive;
        result.carried += carried;
        if (actual != expected && ++result.mismatches <= kMaxReported)
            ADD_FAILURE() << Hex(v) << ": got \"" << actual << "\", expected \"" << expected
                          << "\"";
    }
    return result;
}

TEST(NumberTextDifferential, MatchesMpfrOverTheWholeRange)
{
    const Comparison r = Compare(".", 1);
    std::printf(
        "checked %zu values: %zu mismatches, %zu where half up differs from direct rounding, "
        "%zu carried to a new first digit\n",
        r.checked, r.mismatches, r.naiveDiffers, r.carried);
    EXPECT_EQ(r.mismatches, 0u) << "of " << r.checked;
    // Without these the run would prove nothing about the double rounding and the carry.
    EXPECT_GT(r.naiveDiffers, 1000u);
    EXPECT_GT(r.carried, 1000u);
}

TEST(NumberTextDifferential, PlacesAnotherSeparator)
{
    const Comparison r = Compare(",", 10);
    EXPECT_EQ(r.mismatches, 0u) << "of " << r.checked;
}

// The text reads back to a value that writes the same text and lies within 15-digit precision
// of the original. The four largest doubles of each sign write "1.79769313486232E308", past
// the largest double, so those must report an overflow instead.
TEST(NumberTextDifferential, TextReadsBack)
{
    const NumberText text;
    // Half a unit in the 15th digit plus the 18-digit step, relative to the smallest 0.1 x
    // 10^E, and half an ulp for reading back.
    constexpr double kTolerance = 5.005e-15 + DBL_EPSILON / 2;
    std::size_t failures = 0;
    std::size_t overflows = 0;
    for (const double v : Values()) {
        const std::string t = text.ValueToText(v);
        if (std::isinf(std::strtod(t.c_str(), nullptr))) {
            ++overflows;
            EXPECT_GE(std::fabs(v), 1.7976931348623151e308) << t;
            EXPECT_THROW(text.TextToValue(t), OverflowError) << t;
            continue;
        }
        const double back = text.TextToValue(t);
        const std::string again = text.ValueToText(back);
        const std::string expected = v == 0 ? "0" : t; // "-0" reads as +0
        const bool close = std::fabs(back - v) <= kTolerance * std::fabs(v) + DBL_TRUE_MIN;
        if ((again != expected || !close) && ++failures <= kMaxReported)
            ADD_FAILURE() << Hex(v) << ": \"" << t << "\" read back as " << Hex(back) << " \""
                          << again << "\"";
    }
    std::printf("read back %zu values, %zu texts beyond the double range\n", Values().size(),
                overflows);
    EXPECT_EQ(failures, 0u);
}

} // namespace
} // namespace calc
