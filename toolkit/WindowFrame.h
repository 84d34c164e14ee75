#pragma once
// A top-level window's outer bounds, frame and title bar included, as the placement file
// keeps them. The frame's size is known only once the window manager has framed the
// window, so an outer size set before that is applied again when the frame appears.
// Values come from a file and may be any 32-bit integers: all arithmetic on them is done
// in 64 bits, and sizes are clamped, never wrapped.
#include <QRect>

class QWidget;

namespace calc
{

// The window system's coordinate range (X11 keeps positions in 16 bits).
constexpr int kCoordinateMin = -32768;
constexpr int kCoordinateMax = 32767;

// Outer bounds as saved, not yet checked against anything.
struct SavedBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The bounds the window has, or will get back, in its normal state: a window that is
// maximized, minimized or full screen reports its restored place and size, with the frame
// it has in the normal state (a window manager often draws a thinner one or none around a
// maximized window). Needs RememberNormalFrame for that frame; without it the current
// frame stands in.
QRect OuterBounds(const QWidget* window);

// From now on the window remembers its frame margins whenever it is in the normal state.
void RememberNormalFrame(QWidget* window);

// How far, in logical pixels, the window's reported bounds may move from the ones it was
// given without anyone moving it: at a fractional scale every value passes through rounding
// between device and logical pixels (of the frame and of the client area) on its way in
// and out; at a whole-number scale nothing is rounded.
int RoundingSlack(const QWidget* window);

void SetOuterLeft(QWidget* window, int left);
void SetOuterTop(QWidget* window, int top);
// A size the window cannot take is clamped into what it can: at most the coordinate range,
// within the window's minimum and maximum, and a client area of at least one pixel.
void SetOuterWidth(QWidget* window, int width);
void SetOuterHeight(QWidget* window, int height);

// Whether the rectangle lies inside the coordinate range and some part of it in the
// available area of some screen. A width or height below one counts as one pixel: the
// window is at least that large.
bool ReachableOnSomeScreen(const SavedBounds& outer);

// False on Wayland, where the compositor places windows and never tells a client where.
bool WindowKnowsItsPosition();

} // namespace calc
