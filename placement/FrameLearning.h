#pragma once
// Learns a top-level window's frame from what the window manager says, and fits the window to
// the outer bounds it was given once the frame is known. Until then the window can only ask
// for the whole outer size as its client size. A window manager that keeps windows on the
// screen moves that larger window away from an edge it touches, and some do so without
// moving the client, so that no move or resize follows: whenever the frame becomes known,
// the window asks again for its place and its size.
#include "PlacementRules.h"

#include <QMargins>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

namespace calc
{

// The frame's sides as the window manager states them, in device pixels: any value its
// property can hold.
struct FrameExtents {
    std::int64_t left = 0;
    std::int64_t right = 0;
    std::int64_t top = 0;
    std::int64_t bottom = 0;
};

// The extents in logical pixels. Any program can write the property, so sides below zero, or
// two opposite sides together wider or taller than the screen, are no frame: they would size
// the window beyond any screen.
std::optional<QMargins> FrameOf(const FrameExtents& extents, double pixelRatio, QSize screen);

// The client bounds that give the outer bounds with the frame. Sizes are computed in 64 bits
// and clamped into the coordinate range, with at least one pixel, so that no value wraps.
QRect ClientFor(const SavedBounds& outer, const QMargins& frame);

class FrameLearning
{
public:
    // Where the window manager states the frame in a property of the window (on X, when it
    // lists that property as supported), that alone tells the frame; otherwise the toolkit's
    // view does.
    explicit FrameLearning(bool statedByWindowManager);

    // Outer bounds wanted while no frame is known; they wait for it.
    void Ask(const SavedBounds& outer);
    const std::optional<SavedBounds>& asked() const { return asked_; }

    // The window manager's statement of the frame, none when it took it away. Each returns
    // the client bounds to ask for when bounds were waiting for the frame.
    std::optional<QRect> Stated(const std::optional<FrameExtents>& extents, double pixelRatio,
                                QSize screen);
    // The toolkit's margins around the window at a move, resize or show; null while the window
    // manager has not framed the window.
    std::optional<QRect> ToolkitSaw(const QMargins& margins, QSize screen);

    // The frame as known now; none before the window manager has told it, or while it says
    // something that is no frame.
    const std::optional<QMargins>& frame() const { return frame_; }

private:
    std::optional<QRect> Learnt(const std::optional<QMargins>& frame);

    bool stated_;
    std::optional<QMargins> frame_;
    std::optional<SavedBounds> asked_;
};

} // namespace calc
