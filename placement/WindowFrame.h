#pragma once
// A top-level window's outer bounds, frame and title bar included, as the placement file
// keeps them. The frame's size is known only once the window manager tells it, so outer
// bounds set before that are asked for again when it does (FrameLearning). Values come from
// a file and may be any 32-bit integers: all arithmetic on them is done in 64 bits, and
// sizes are clamped, never wrapped.
#include "FrameLearning.h"
#include "NormalBounds.h"
#include "WindowStateWatch.h"

#include <QObject>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QWidget;

namespace calc
{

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

    void setOuterLeft(int left);
    void setOuterTop(int top);
    // A size the window cannot take is clamped into what it can: at most the coordinate
    // range, within the window's minimum and maximum, and a client area of at least one
    // pixel.
    void setOuterWidth(int width);
    void setOuterHeight(int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlace place() const;
    QMargins frame() const;
    QSize screenSize() const;
    SavedBounds wanted() const;
    void setOuter(const SavedBounds& outer);
    // After a change of scale, asks for the logical size the window had.
    void FollowScale();
    void Fit(const std::optional<QRect>& client);
    // Gives the window these client bounds with the frame known now.
    void Place(const QRect& client);

    QWidget* window_;
    NormalBounds normal_;
    WindowStateWatch states_;
    FrameLearning learning_;
    bool shown_ = false;
    double pixelRatio_;
};

// The available area of every screen, the primary screen's first.
std::vector<QRect> AvailableAreas();

// False on Wayland, where the compositor places windows and never tells a client where.
bool WindowKnowsItsPosition();

} // namespace calc
