/*
 * Measures screenshots for the look tests. ShotOf captures a window into a file and reloads it as
 * 32-bit RGB so each pixel reads as a QRgb. Luminance and Contrast give the relative luminance and
 * contrast ratio, and ChangeBetween, RingIn and MostContrastIn scan shots pixel by pixel with
 * them.
 */
#include "WindowShot.h"

#include "ChildProcess.h"

#include <algorithm>
#include <cmath>

namespace e2e
{

QImage ShotOf(const std::string& window, const std::string& file)
{
    ::Run({SCREENSHOT_TOOL, file, window});
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

double Luminance(QRgb color)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // Undoes the sRGB transfer curve: channel 255 gives 1.0 and channel 0 gives 0, with a
        // straight line below 0.04045.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) +
           0.0722 * linear(qBlue(color));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 added to each side keeps black against black at 1 rather than dividing by zero;
    // white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Change ChangeBetween(const QImage& before, const QImage& after)
{
    Change change;
    // Shots of different sizes report no change: an empty box and zero pixels.
    if (before.size() != after.size()) return change;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                change.box |= QRect(x, y, 1, 1);
                ++change.pixels;
            }
    return change;
}

RingSize RingIn(const QImage& before, const QImage& after, const QRect& box)
{
    // Contrast starts at 21, the most a ratio can be, and thinnest at a huge value, so each
    // measured side lowers them; an empty box gives thinnest 0.
    RingSize ring{box.isEmpty() ? 0 : 1 << 20, 21};
    if (box.isEmpty()) return ring;
    const auto side = [&](QPoint from, QPoint step) {
        int thickness = 0;
        // A run stops at the first unchanged pixel or the box's edge, so a side whose edge pixel
        // is unchanged measures 0.
        for (QPoint p = from; box.contains(p) && before.pixel(p) != after.pixel(p); p += step) {
            ++thickness;
            ring.leastContrast =
                std::min(ring.leastContrast, Contrast(before.pixel(p), after.pixel(p)));
        }
        ring.thinnest = std::min(ring.thinnest, thickness);
    };
    const QPoint middle = box.center();
    side({box.left(), middle.y()}, {1, 0});
    side({box.right(), middle.y()}, {-1, 0});
    side({middle.x(), box.top()}, {0, 1});
    side({middle.x(), box.bottom()}, {0, -1});
    return ring;
}

double MostContrastIn(const QImage& shot, const QRect& area, QRgb against)
{
    // Starts at 1, the least a contrast can be, so an area wholly off the shot gives 1.
    double most = 1;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = std::max(most, Contrast(shot.pixel(x, y), against));
    return most;
}

} // namespace e2e
