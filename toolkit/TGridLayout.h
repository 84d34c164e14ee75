#pragma once
// The grid control: a widget whose child widgets sit in equal cells of a fixed item size,
// filling a row left to right, then the next. It lays out; it knows nothing of buttons.
#include "CellGeometry.h"

#include <QWidget>

namespace calc
{

class FixedCellLayout;

class TGridLayout : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float itemWidth READ itemWidth WRITE setItemWidth)
    Q_PROPERTY(float itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TGridLayout(QWidget* parent = nullptr);

    float itemWidth() const;
    float itemHeight() const;
    void setItemWidth(float width);
    void setItemHeight(float height);

protected:
    // Children join the grid in the order they are created.
    void childEvent(QChildEvent* event) override;

private:
    void setCellSize(CellSize cell);

    FixedCellLayout* layout_;
};

} // namespace calc
