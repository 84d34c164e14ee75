#pragma once
// Where item `index` of a fixed-cell grid with horizontal flow goes: rows fill left to
// right, then the next row starts. Plain arithmetic, so tests call it without a window.
#include <QRect>
#include <QSize>

namespace calc
{

struct CellSize {
    float width = 0;
    float height = 0;
};

// Items per row for an area `areaWidth` wide; at least one.
int CellColumns(float areaWidth, CellSize cell);

// The item's rectangle in the area. Edges are rounded from exact multiples of the cell size,
// so neighbours share their edges and n cells of width w/n fill a width w exactly.
QRect CellRect(int index, int columns, CellSize cell);

} // namespace calc
