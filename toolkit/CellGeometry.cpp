#include "CellGeometry.h"

#include <algorithm>
#include <cmath>

namespace calc
{

int CellColumns(float areaWidth, CellSize cell)
{
    if (!(cell.width > 0)) return 1;
    // A tolerance of a thousandth of a cell, so width / 4 cells fit four to a row even
    // after the single-precision rounding of the cell size.
    const double fit = std::floor(double(areaWidth) / double(cell.width) + 1e-3);
    return std::max(1, static_cast<int>(std::min(fit, 1e6)));
}

QRect CellRect(int index, int columns, CellSize cell)
{
    const int row = index / columns;
    const int column = index % columns;
    const double left = column * double(cell.width);
    const double top = row * double(cell.height);
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(top));
    const int x1 = static_cast<int>(std::lround(left + cell.width));
    const int y1 = static_cast<int>(std::lround(top + cell.height));
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

} // namespace calc
