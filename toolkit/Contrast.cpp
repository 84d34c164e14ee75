/*
 * Colour arithmetic from the sRGB luminance and contrast formulas. Each channel is made linear and
 * weighted into a luminance, and two luminances give a ratio. ContrastingOnTheWay walks a straight
 * RGB mix from one colour towards another and stops at the first colour that reaches the wanted
 * ratio against a third.
 */
#include "Contrast.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace calc
{
namespace
{

// One sRGB channel (0 … 1) as the light it stands for.
double Linear(double channel)
{
    // Below 0.04045 the sRGB curve is a straight line; above it is a power of 2.4.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps black against black from dividing by zero and bounds the ratio: 1 for equal
    // colours, and (1 + 0.05) / (0 + 0.05) = 21 for white against black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mixed(const QColor& from, const QColor& to, double part)
{
    // Each channel is rounded separately, so halfway from 0 to 255 gives 127.5, which rounds to
    // 128. Alpha is not carried over, so the result is opaque.
    const auto channel = [part](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * part));
    };
    const QColor f = from.toRgb();
    const QColor t = to.toRgb();
    return QColor(channel(f.red(), t.red()), channel(f.green(), t.green()),
                  channel(f.blue(), t.blue()));
}

QColor ContrastingOnTheWay(const QColor& start, const QColor& toward, const QColor& against,
                           double ratio)
{
    constexpr int kSteps = 20;
    // The 21 candidates run from start itself (step 0) to toward (step 20), so start is returned
    // unchanged when it already meets the ratio.
    for (int step = 0; step <= kSteps; ++step) {
        const QColor candidate = Mixed(start, toward, double(step) / kSteps);
        if (ContrastRatio(candidate, against) >= ratio) return candidate;
    }
    // Toward is returned even if it falls short of the ratio.
    return toward;
}

} // namespace calc
