#include "TGridLayout.h"

#include "FixedCellLayout.h"

#include <QChildEvent>

namespace calc
{

TGridLayout::TGridLayout(QWidget* parent) : QWidget(parent), layout_(new FixedCellLayout(this)) {}

float TGridLayout::itemWidth() const
{
    return layout_->cellSize().width;
}
float TGridLayout::itemHeight() const
{
    return layout_->cellSize().height;
}

void TGridLayout::setItemWidth(float width)
{
    setCellSize({width, itemHeight()});
}
void TGridLayout::setItemHeight(float height)
{
    setCellSize({itemWidth(), height});
}

void TGridLayout::setCellSize(CellSize cell)
{
    layout_->setCellSize(cell);
    // Place the items now rather than on the next layout pass, so the grid reads back
    // its new geometry straight away.
    layout_->setGeometry(rect());
    updateGeometry();
}

void TGridLayout::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (!event->child()->isWidgetType()) return;
    auto* child = static_cast<QWidget*>(event->child());
    if (event->added()) {
        layout_->addWidget(child);
    } else if (event->removed()) {
        layout_->removeWidget(child);
    }
}

} // namespace calc
