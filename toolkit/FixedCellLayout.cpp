/*
 * Lays out items in cells of size cell_, flowing left to right. sizeHint and setGeometry both go
 * through Arrange, which gets the column count from the area's width and each rectangle from
 * CellGeometry. Only setGeometry asks it to move the items, and setCellSize invalidates so the
 * next pass uses the new size.
 */
#include "FixedCellLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace calc
{
FixedCellLayout::FixedCellLayout(QWidget* parent) : QLayout(parent)
{
    // With no margins or spacing the cells touch, so four cells of width w/4 fill w.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

FixedCellLayout::~FixedCellLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FixedCellLayout::setCellSize(CellSize cell)
{
    cell_ = cell;
    invalidate();
}

void FixedCellLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* FixedCellLayout::itemAt(int index) const
{
    // Out of range gives nullptr, which callers iterating a QLayout use to stop.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FixedCellLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize FixedCellLayout::sizeHint() const
{
    // Unconstrained, the grid would be square: as many columns as it needs rows.
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(items_.size()))));
    const int width = static_cast<int>(std::lround(double(cell_.width) * std::max(columns, 1)));
    // The rect has height 0; only its width decides the columns, and the rows follow from the item
    // count.
    return Arrange(QRect(0, 0, width, 0), false);
}

void FixedCellLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

QSize FixedCellLayout::Arrange(const QRect& rect, bool apply) const
{
    // A cell of zero or negative width gives one column.
    const int columns = CellColumns(float(rect.width()), cell_);
    QRect bounds;
    for (int i = 0; i < items_.size(); ++i) {
        const QRect cell = CellRect(i, columns, cell_).translated(rect.topLeft());
        if (apply) {
            // Every item takes its whole cell, whatever size it would prefer.
            if (QWidget* widget = items_.at(i)->widget())
                widget->setGeometry(cell);
            else
                items_.at(i)->setGeometry(cell);
        }
        bounds |= cell;
    }
    return bounds.size();
}

} // namespace calc
