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
    SavedBounds open = saved;
    if (!ReachableOnSomeScreen(saved, available)) open.x = open.y = 0;
    return open;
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
