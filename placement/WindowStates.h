#pragma once
// What the window manager says of a top-level window's state. A window can be maximized
// in one direction only (a click with the middle button on the maximize button, in many
// window managers); it is in the normal state when nothing here holds. A shaded window is
// rolled up into its title bar: its frame then lies about its size.

namespace calc
{

struct WindowStates {
    bool maximizedVertically = false;
    bool maximizedHorizontally = false;
    bool fullScreen = false;
    bool minimized = false;
    bool shaded = false;

    bool normal() const
    {
        return !maximizedVertically && !maximizedHorizontally && !fullScreen && !minimized &&
               !shaded;
    }
    // The directions in which the window covers its screen.
    bool fillsHeight() const { return maximizedVertically || fullScreen; }
    bool fillsWidth() const { return maximizedHorizontally || fullScreen; }
    bool operator==(const WindowStates&) const = default;
};

} // namespace calc
