#pragma once
// A top-level window's outer bounds, frame and title bar included, as the placement file
// keeps them. The frame's size is known only once the window manager has framed the
// window, so an outer size set before that is applied again when the frame appears.
// Values come from a file and may be any 32-bit integers: all arithmetic on them is done
// in 64 bits, and sizes are clamped, never wrapped.
#include "NormalBounds.h"
#include "WindowStateWatch.h"

#include <QObject>
#include <QRect>
#include <QSize>

#include <optional>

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

// Keeps a top-level window's outer bounds: it sets them, and it knows the bounds of the
// normal state while the window is maximized, minimized or full screen. Made once with the
// window, before the window is shown.
class WindowFrame final : public QObject
{
public:
    explicit WindowFrame(QWidget* window);
    ~WindowFrame() override;

    // The bounds the window has, or will get back, in its normal state: a window that is
    // maximized, minimized or full screen reports its restored place and size, with the
    // frame it has in the normal state (a window manager often draws a thinner one or none
    // around a maximized window).
    QRect outerBounds() const;

    // How far, in logical pixels, the window's reported bounds may move from the ones it
    // was given without anyone moving it: at a fractional scale every value passes through
    // rounding between device and logical pixels (of the frame and of the client area) on
    // its way in and out; at a whole-number scale nothing is rounded.
    int roundingSlack() const;

    void SetOuterLeft(int left);
    void SetOuterTop(int top);
    // A size the window cannot take is clamped into what it can: at most the coordinate
    // range, within the window's minimum and maximum, and a client area of at least one
    // pixel.
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlace place() const;
    void SetOuterSize(QSize outer);

    QWidget* window_;
    NormalBounds normal_;
    WindowStateWatch states_;
    // The outer size asked for before the frame was known, applied once the window manager
    // has put the frame around the window.
    std::optional<QSize> pendingOuterSize_;
};

// Whether the rectangle lies inside the coordinate range and some part of it in the
// available area of some screen. A width or height below one counts as one pixel: the
// window is at least that large.
bool ReachableOnSomeScreen(const SavedBounds& outer);

// False on Wayland, where the compositor places windows and never tells a client where.
bool WindowKnowsItsPosition();

} // namespace calc
