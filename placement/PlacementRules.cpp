#include "PlacementRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace calc
{
namespace
{

// The pixels from first to last, inclusive.
struct Span {
    std::int64_t first;
    std::int64_t last;
};

Span SpanOf(int start, int extent)
{
    return {start, std::int64_t{start} + std::max(extent, 1) - 1};
}

bool InCoordinateRange(Span span)
{
    return span.first >= kCoordinateMin && span.last <= kCoordinateMax;
}

bool Overlap(Span a, Span b)
{
    return a.first <= b.last && b.first <= a.last;
}

std::int64_t OverlapLength(Span a, Span b)
{
    return std::max<std::int64_t>(0, std::min(a.last, b.last) - std::max(a.first, b.first) + 1);
}

// The area that shows the most of the rectangle; none when no area shows any of it.
const QRect* MostShowing(const SavedBounds& outer, std::span<const QRect> available)
{
    const QRect* best = nullptr;
    std::int64_t bestShown = 0;
    for (const QRect& area : available) {
        const std::int64_t shown =
            OverlapLength(SpanOf(outer.x, outer.width), SpanOf(area.x(), area.width())) *
            OverlapLength(SpanOf(outer.y, outer.height), SpanOf(area.y(), area.height()));
        if (!area.isEmpty() && shown > bestShown) {
            best = &area;
            bestShown = shown;
        }
    }
    return best;
}

// No larger than the area: a window far beyond its screen costs memory for every pixel and
// cannot be seen whole anyway. The least size is the window's own to keep.
SavedBounds FittedInto(SavedBounds outer, const QRect* area)
{
    if (area) {
        outer.width = std::min(outer.width, area->width());
        outer.height = std::min(outer.height, area->height());
    }
    return outer;
}

int KeptWhereUnmoved(int now, int inFile, int slack)
{
    return std::abs(std::int64_t{now} - inFile) <= slack ? inFile : now;
}

} // namespace

bool ReachableOnSomeScreen(const SavedBounds& outer, std::span<const QRect> available)
{
    const Span columns = SpanOf(outer.x, outer.width);
    const Span rows = SpanOf(outer.y, outer.height);
    if (!InCoordinateRange(columns) || !InCoordinateRange(rows)) return false;
    return std::any_of(available.begin(), available.end(), [&](const QRect& area) {
        return !area.isEmpty() && Overlap(columns, SpanOf(area.x(), area.width())) &&
               Overlap(rows, SpanOf(area.y(), area.height()));
    });
}

SavedBounds BoundsToOpen(const SavedBounds& saved, std::span<const QRect> available)
{
    const SavedBounds open = FittedInto(saved, MostShowing(saved, available));
    if (ReachableOnSomeScreen(open, available)) return open;
    const SavedBounds atDefault{0, 0, saved.width, saved.height};
    const QRect* area = MostShowing(atDefault, available);
    // Where no screen shows 0,0 the window manager puts the window on one: the first.
    const auto some = std::find_if(available.begin(), available.end(),
                                   [](const QRect& a) { return !a.isEmpty(); });
    if (!area && some != available.end()) area = &*some;
    return FittedInto(atDefault, area);
}

BoundsToSave SavedOnClose(const QRect& outer, const std::optional<SavedBounds>& file, int slack,
                          bool knowsPosition)
{
    SavedBounds now{outer.x(), outer.y(), outer.width(), outer.height()};
    if (file) {
        now = {KeptWhereUnmoved(now.x, file->x, slack), KeptWhereUnmoved(now.y, file->y, slack),
               KeptWhereUnmoved(now.width, file->width, slack),
               KeptWhereUnmoved(now.height, file->height, slack)};
        // What a window that cannot learn its position reports is no place on the screen.
        if (!knowsPosition) {
            now.x = file->x;
            now.y = file->y;
        }
    }
    return {now, knowsPosition};
}

} // namespace calc
