#include "FrameLearning.h"

#include <algorithm>
#include <cmath>

namespace calc
{
namespace
{

int ClientExtent(std::int64_t outer, int marginA, int marginB)
{
    const std::int64_t wanted = std::clamp<std::int64_t>(outer, 0, kCoordinateMax);
    // A window of no width or height is not shown at all, so one pixel is the least.
    return static_cast<int>(
        std::clamp<std::int64_t>(wanted - marginA - marginB, 1, kCoordinateMax));
}

int ClientStart(int outer, int margin)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{outer} + margin, kCoordinateMin, kCoordinateMax));
}

} // namespace

std::optional<QMargins> FrameOf(const FrameExtents& extents, double pixelRatio, QSize screen)
{
    if (extents.left < 0 || extents.right < 0 || extents.top < 0 || extents.bottom < 0)
        return std::nullopt;
    if (!(pixelRatio > 0) || screen.isEmpty()) return std::nullopt;
    const auto logical = [pixelRatio](std::int64_t side) {
        return std::llround(static_cast<double>(side) / pixelRatio);
    };
    // Each pair of opposite sides is rounded once, as a whole, so that the client's logical
    // size plus the frame gives the outer size the window manager draws: at a scale of 2, a
    // frame of 1 and 1 pixels is one logical pixel wide, not two.
    const long long left = logical(extents.left);
    const long long right = logical(extents.left + extents.right) - left;
    const long long top = logical(extents.top);
    const long long bottom = logical(extents.top + extents.bottom) - top;
    if (left + right > screen.width() || top + bottom > screen.height()) return std::nullopt;
    return QMargins(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                    static_cast<int>(bottom));
}

QRect ClientFor(const SavedBounds& outer, const QMargins& frame)
{
    return {ClientStart(outer.x, frame.left()), ClientStart(outer.y, frame.top()),
            ClientExtent(outer.width, frame.left(), frame.right()),
            ClientExtent(outer.height, frame.top(), frame.bottom())};
}

FrameLearning::FrameLearning(bool statedByWindowManager) : stated_(statedByWindowManager) {}

void FrameLearning::Ask(const SavedBounds& outer)
{
    asked_ = outer;
}

std::optional<QRect> FrameLearning::Stated(const std::optional<FrameExtents>& extents,
                                           double pixelRatio, QSize screen)
{
    if (!stated_) return std::nullopt;
    return Learnt(extents ? FrameOf(*extents, pixelRatio, screen) : std::nullopt);
}

std::optional<QRect> FrameLearning::ToolkitSaw(const QMargins& margins, QSize screen)
{
    if (stated_) return std::nullopt;
    if (margins.isNull()) return Learnt(std::nullopt);
    // The toolkit's margins are already logical.
    return Learnt(
        FrameOf({margins.left(), margins.right(), margins.top(), margins.bottom()}, 1.0, screen));
}

std::optional<QRect> FrameLearning::Learnt(const std::optional<QMargins>& frame)
{
    frame_ = frame;
    if (!frame_ || !asked_) return std::nullopt;
    const SavedBounds outer = *asked_;
    asked_.reset();
    return ClientFor(outer, *frame_);
}

} // namespace calc
