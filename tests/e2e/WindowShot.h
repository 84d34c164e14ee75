#pragma once
// The window as the eye sees it: a screenshot of it, and what the look suite measures on it
// (luminance and contrast as accessibility guidelines define them, the pixels that change
// between two shots). Its own arithmetic, apart from the program's.
#include <QImage>
#include <QRect>

#include <string>

namespace e2e
{

// A shot of the window by id, through the screenshot tool.
QImage ShotOf(const std::string& window, const std::string& file);

double Luminance(QRgb color);
double Contrast(QRgb a, QRgb b);

// The pixels that differ between two shots of the same size: their bounding box (empty when
// none) and how many.
struct Change {
    QRect box;
    int pixels = 0;
};
Change ChangeBetween(const QImage& before, const QImage& after);

// A ring as it shows in the change from an unfocused to a focused shot: the changed run met
// first from each side of the box along its middle row and column, the thinnest of the four,
// and the least contrast between a run's pixels before and after.
struct RingSize {
    int thinnest = 0;
    double leastContrast = 0;
};
RingSize RingIn(const QImage& before, const QImage& after, const QRect& box);

// The greatest contrast of any pixel of the area against the given colour: text drawn there
// reaches it in the cores of its strokes.
double MostContrastIn(const QImage& shot, const QRect& area, QRgb against);

} // namespace e2e
