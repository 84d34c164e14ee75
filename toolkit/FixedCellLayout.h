#pragma once
// A layout of equal cells with horizontal flow, each item one cell. It owns its items and
// places them; the cell size is set from outside and does not follow the area.
#include "CellGeometry.h"

#include <QLayout>
#include <QList>

namespace calc
{

class FixedCellLayout final : public QLayout
{
public:
    explicit FixedCellLayout(QWidget* parent = nullptr);
    ~FixedCellLayout() override;

    CellSize cellSize() const { return cell_; }
    void setCellSize(CellSize cell);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect when apply is set; returns the bounding size either way.
    QSize Arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    CellSize cell_{80, 40};
};

} // namespace calc
