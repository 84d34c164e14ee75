#pragma once
// How far apart two colours are to the eye, as accessibility guidelines measure it: the
// relative luminance of a colour (0 black … 1 white) and the contrast ratio of two (1 … 21).
class QColor;

namespace calc
{

double RelativeLuminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);
// The colour part of the way from one to the other (0 gives from, 1 gives to).
QColor Mixed(const QColor& from, const QColor& to, double part);
// The first colour on the way from start towards toward that stands at least ratio apart
// from against; toward itself when none on the way does.
QColor ContrastingOnTheWay(const QColor& start, const QColor& toward, const QColor& against,
                           double ratio);

} // namespace calc
