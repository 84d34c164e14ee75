/*
 * Checks how same-size cells are laid out across a width: CellColumns gives how many fit in a row,
 * at least one, and CellRect places cell i by its row and column, so rounded edges meet without
 * gaps.
 */
#include "CellGeometry.h"

#include <gtest/gtest.h>

namespace calc
{
namespace
{

TEST(CellGeometry, QuarterCellsFillTheAreaFourToARow)
{
    // 319 / 4 = 79.75 per cell: edges at 0, 80, 160, 239, 319.
    const CellSize cell{319.0f / 4, 143.0f / 4};
    const int columns = CellColumns(319, cell);
    ASSERT_EQ(columns, 4);
    EXPECT_EQ(CellRect(0, columns, cell), QRect(0, 0, 80, 36));
    EXPECT_EQ(CellRect(3, columns, cell).right() + 1, 319);
    EXPECT_EQ(CellRect(15, columns, cell).bottom() + 1, 143);
    for (int i = 0; i + 1 < 16; ++i) {
        // Cell 3 ends a row of four, so cell 4 starts the next row at x 0.
        if ((i + 1) % columns == 0) continue;
        EXPECT_EQ(CellRect(i, columns, cell).right() + 1, CellRect(i + 1, columns, cell).left());
    }
}

TEST(CellGeometry, FlowsIntoNextRowWhenTheRowIsFull)
{
    const CellSize cell{80, 40};
    EXPECT_EQ(CellColumns(320, cell), 4);
    EXPECT_EQ(CellColumns(319, cell), 3);
    EXPECT_EQ(CellRect(4, 4, cell), QRect(0, 40, 80, 40));
    // With 3 columns, cell 4 is row 1, column 1: x = 80, y = 40.
    EXPECT_EQ(CellRect(4, 3, cell), QRect(80, 40, 80, 40));
}

TEST(CellGeometry, DegenerateSizesStayUsable)
{
    EXPECT_EQ(CellColumns(100, {0, 10}), 1);
    EXPECT_EQ(CellColumns(0, {80, 40}), 1);
    EXPECT_EQ(CellRect(5, 1, {0, 0}), QRect(0, 0, 0, 0));
}

} // namespace
} // namespace calc
