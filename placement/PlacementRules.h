#pragma once
// The rules of the window's placement on plain numbers: which of the saved bounds a window
// opens with, and which bounds a closing window saves. It asks no window and no screen:
// the screens' areas, the rounding slack and what the platform tells of positions are
// given to it. It applies nothing either; the window does that.
#include <QRect>

#include <optional>
#include <span>

namespace calc
{

// The window system's coordinate range (X11 keeps positions in 16 bits).
constexpr int kCoordinateMin = -32768;
constexpr int kCoordinateMax = 32767;

// Outer bounds, frame and title bar included, as the placement file holds them: any 32-bit
// integers, so all arithmetic on them is done in 64 bits.
struct SavedBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SavedBounds&) const = default;
};

// Whether the rectangle lies inside the coordinate range and some part of it in one of the
// available areas. A width or height below one counts as one pixel: the window is at least
// that large.
bool ReachableOnSomeScreen(const SavedBounds& outer, std::span<const QRect> available);

// The bounds a window opens with, given the available area of every screen. Its size is no
// larger than the area that shows the most of it; it keeps its place as long as some area
// shows part of it then. A window saved where nobody can reach it (on a monitor that is
// gone) opens at 0,0 instead, no larger than the area there. How small it may be is the
// window's own rule.
SavedBounds BoundsToOpen(const SavedBounds& saved, std::span<const QRect> available);

struct BoundsToSave {
    SavedBounds bounds;
    // False where the window cannot learn its own position: the file keeps the one it has.
    bool withPosition = true;
};

// What a closing window saves, from its outer bounds in the normal state and the values the
// file holds as far as this run knows (none when it could not be read). A window reports back
// what it was given only up to the rounding of a fractional scale, so a value within slack of
// the file's counts as unmoved and the file's value stands: a run in which nobody moves or
// resizes the window leaves the file as it was.
BoundsToSave SavedOnClose(const QRect& outer, const std::optional<SavedBounds>& file, int slack,
                          bool knowsPosition);

} // namespace calc
