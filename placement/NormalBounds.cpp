#include "NormalBounds.h"

#include <cmath>
#include <cstdlib>

namespace calc
{
namespace
{

// Enough for every step a window manager takes on its way to a new state (two, at most, as
// measured), with room to spare.
constexpr std::size_t kSeenKept = 8;

QRect Outer(const QRect& client, const QMargins& frame)
{
    return client.marginsAdded(frame);
}

// Whether bounds cover the available area in a direction the states fill.
bool CoversFilledDirection(const QRect& outer, const WindowStates& states, const QRect& available)
{
    if (available.isEmpty()) return false;
    return (states.fillsHeight() && outer.height() >= available.height()) ||
           (states.fillsWidth() && outer.width() >= available.width());
}

} // namespace

NormalBounds::NormalBounds()
{
    seen_.reserve(kSeenKept);
}

void NormalBounds::GeometryChanged(const WindowPlace& now)
{
    if (states_.normal() && !OnlyRescaled(now)) Remember(now);
}

// Rounding between device and logical pixels moves a side by up to a device pixel.
bool NormalBounds::OnlyRescaled(const WindowPlace& now) const
{
    if (seen_.empty() || seen_.back().pixelRatio == now.pixelRatio) return false;
    const auto device = [](int logical, double ratio) { return std::lround(logical * ratio); };
    const Seen& last = seen_.back();
    return std::abs(device(last.client.width(), last.pixelRatio) -
                    device(now.client.width(), now.pixelRatio)) <= 1 &&
           std::abs(device(last.client.height(), last.pixelRatio) -
                    device(now.client.height(), now.pixelRatio)) <= 1;
}

void NormalBounds::StatesChanged(const WindowStates& states, const WindowPlace& now)
{
    const WindowStates before = states_;
    states_ = states;
    if (before.normal() && !states.normal()) {
        TakeBackRunUp(states, now.available);
    } else if (!before.normal() && states.normal()) {
        // Some window managers restore the bounds first, others announce the state first
        // and restore afterwards: only bounds that no longer fill the screen are normal.
        if (!CoversFilledDirection(Outer(now.client, now.frame), before, now.available))
            Remember(now);
    }
}

void NormalBounds::Given(const WindowPlace& now)
{
    if (!states_.normal()) return;
    seen_.clear();
    Remember(now);
}

std::optional<QRect> NormalBounds::outer() const
{
    if (seen_.empty()) return std::nullopt;
    return Outer(seen_.back().client, seen_.back().frame);
}

void NormalBounds::Remember(const WindowPlace& now)
{
    if (!seen_.empty() && seen_.back().client == now.client && seen_.back().frame == now.frame &&
        seen_.back().pixelRatio == now.pixelRatio)
        return;
    if (seen_.size() == kSeenKept) seen_.erase(seen_.begin());
    seen_.push_back({now.client, now.frame, now.pixelRatio});
}

// The earliest bounds always stay: a window that opened covering the screen was normal then.
void NormalBounds::TakeBackRunUp(const WindowStates& entered, const QRect& available)
{
    while (seen_.size() > 1) {
        if (CoversFilledDirection(Outer(seen_.back().client, seen_.back().frame), entered,
                                  available)) {
            seen_.pop_back();
            continue;
        }
        // A window gets its first frame when the window manager takes it on; a change from
        // one frame to another, or to none, comes with a change of state, and so do all the
        // bounds seen since.
        auto sameFrame = seen_.end() - 1;
        while (sameFrame != seen_.begin() && (sameFrame - 1)->frame == seen_.back().frame)
            --sameFrame;
        if (sameFrame == seen_.begin() || (sameFrame - 1)->frame.isNull()) break;
        seen_.erase(sameFrame, seen_.end());
    }
}

} // namespace calc
