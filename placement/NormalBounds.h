#pragma once
// Workaround (window managers): a window takes its new state's bounds before it is told.
// The bounds a top-level window has in its normal state, kept by the window itself, since
// the toolkit's own record is wrong under several window managers: they move and resize a
// window to its maximized or full-screen bounds, and change its frame, before they announce
// the new state. So a change of state from normal takes back the last bounds seen, as long
// as they cover the screen in a direction the new state fills, or were seen since the frame
// last changed. A change of scale (the desktop's text size) keeps the window's device size,
// which is a smaller or larger logical size: that is no size anybody gave the window.
#include "WindowStates.h"

#include <QMargins>
#include <QRect>

#include <optional>
#include <vector>

namespace calc
{

// Where the window is at one moment: its client area; its frame margins, null until the
// window manager has framed it; the available area of its screen; and the scale between
// device and logical pixels then.
struct WindowPlace {
    QRect client;
    QMargins frame;
    QRect available;
    double pixelRatio = 1.0;
};

class NormalBounds
{
public:
    // Holds room for every bounds it keeps, so that no event it is told of allocates.
    NormalBounds();

    void GeometryChanged(const WindowPlace& now);
    void StatesChanged(const WindowStates& states, const WindowPlace& now);
    // The program itself gives the window these bounds. In the normal state they are its
    // normal bounds from now on, whatever was seen before, and like a window's first bounds
    // they stay through a change of state: a window manager that maximizes a window as large
    // as the screen at its first map makes it no less the size it was given.
    void Given(const WindowPlace& now);

    const WindowStates& states() const { return states_; }
    // The outer bounds, frame included, of the window's last moment in the normal state;
    // none before it has been seen there.
    std::optional<QRect> outer() const;

private:
    struct Seen {
        QRect client;
        QMargins frame;
        double pixelRatio;
    };
    void Remember(const WindowPlace& now);
    bool OnlyRescaled(const WindowPlace& now) const;
    void TakeBackRunUp(const WindowStates& entered, const QRect& available);

    WindowStates states_;
    std::vector<Seen> seen_; // oldest first
};

} // namespace calc
