#include <gtest/gtest.h>

#include "panorama/InputImage.h"
#include "registration/GridAlign.h"

using vdr::GridAlign;
using vdr::GridPosition;

namespace {

GridAlign grid(int32_t rows, int32_t columns, int32_t order = 0, int32_t serpentine = 0, int32_t corner = 0)
{
    GridAlign g;
    g.enabled = true;
    g.rows = rows;
    g.columns = columns;
    g.order = order;
    g.serpentine = serpentine;
    g.startCorner = corner;
    return g;
}

} // namespace

TEST(GridAlign, PositionsOfRowByRowGrids)
{
    const GridAlign plain = grid(2, 4);
    const GridPosition p = plain.gridPosition(6, 7);
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.column, 2);

    const GridAlign snake = grid(2, 4, 0, 1);
    const int32_t wantColumns[3] = {3, 2, 1};
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(snake.gridPosition(i, 7).row, 1) << i;
        EXPECT_EQ(snake.gridPosition(i, 7).column, wantColumns[i - 4]) << i;
        EXPECT_EQ(snake.cellIndex(7, 1, wantColumns[i - 4]), i) << i;
    }
    EXPECT_EQ(snake.cellIndex(7, 1, 0), -1); // column 0 of row 1 stays empty
}

TEST(GridAlign, CellIndexInvertsPositionForEveryLayout)
{
    for (int order = 0; order < 2; ++order)
        for (int serpentine = 0; serpentine < 2; ++serpentine)
            for (int corner = 0; corner < 4; ++corner)
                for (int bracket = 0; bracket < 2; ++bracket) {
                    GridAlign g = grid(3, 4, order, serpentine, corner);
                    g.bracketed = bracket;
                    g.imagesPerCell = 2;
                    const int32_t n = g.slotCount();
                    for (int32_t i = 0; i < n; ++i) {
                        const GridPosition p = g.gridPosition(i, n);
                        ASSERT_GE(p.row, 0);
                        const int32_t first = g.cellIndex(n, p.row, p.column);
                        EXPECT_EQ(first, i - g.stackPosition(i))
                            << "order " << order << " serpentine " << serpentine << " corner " << corner
                            << " bracket " << bracket << " image " << i;
                    }
                }
}

TEST(GridAlign, BracketsShareCells)
{
    GridAlign g = grid(2, 3);
    g.bracketed = 1;
    g.imagesPerCell = 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.gridPosition(i, 18).row, 0);
        EXPECT_EQ(g.gridPosition(i, 18).column, 0);
        EXPECT_EQ(g.stackPosition(i), i);
    }
    EXPECT_EQ(g.gridPosition(3, 18).column, 1);
}

TEST(GridAlign, ImagesOutsideTheGrid)
{
    GridAlign g = grid(2, 2);
    g.firstImage = 2;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.gridPosition(i, 8).row, -1);
        EXPECT_EQ(g.gridPosition(i, 8).column, -1);
        EXPECT_EQ(g.indexOutsideGrid(i), i);
        EXPECT_EQ(g.stackPosition(i), -1);
    }
    EXPECT_EQ(g.indexOutsideGrid(3), -1);
    EXPECT_EQ(g.indexOutsideGrid(6), 0); // after the 4 slots
    EXPECT_EQ(g.indexOutsideGrid(7), 1);
    EXPECT_EQ(g.gridImageCount(8), 4);
    g.enabled = false;
    EXPECT_EQ(g.indexOutsideGrid(3), 3);
}

TEST(GridAlign, CountsInUse)
{
    const GridAlign rowsFirst = grid(3, 4);
    EXPECT_EQ(rowsFirst.rowCount(6), 2);
    EXPECT_EQ(rowsFirst.columnCount(6), 4);
    EXPECT_EQ(rowsFirst.columnCount(3), 3);
    const GridAlign columnsFirst = grid(3, 4, 1);
    EXPECT_EQ(columnsFirst.rowCount(2), 2);
    EXPECT_EQ(columnsFirst.columnCount(7), 3);
}

TEST(GridAlign, NeighboursAndWrapAround)
{
    const GridAlign g = grid(2, 4);
    // Image 5 at row 1, column 1.
    const auto adjacent = g.adjacentCells(5, 8);
    EXPECT_EQ(adjacent[0], 4);
    EXPECT_EQ(adjacent[1], 6);
    EXPECT_EQ(adjacent[2], 1);
    EXPECT_EQ(adjacent[3], -1);
    // Image 0 at row 0, column 0: left wraps to column 3.
    const auto around = g.surroundingCells(0, 8);
    EXPECT_EQ(around[0], 3);
    EXPECT_EQ(around[1], 1);
    EXPECT_EQ(around[2], -1);
    EXPECT_EQ(around[3], 4);
    EXPECT_EQ(around[4], -1);
    EXPECT_EQ(around[6], 7);
    EXPECT_EQ(around[7], 5);
    EXPECT_EQ(g.adjacentCells(0, 8)[0], -1);
}

TEST(GridAlign, StepsAndGeometry)
{
    GridAlign g = grid(2, 8);
    g.horizontalMode = 2;
    EXPECT_EQ(g.horizontalStep(60, 40, 16), 45.0);
    g.horizontalMode = 0;
    EXPECT_EQ(g.horizontalStep(60, 40, 16), 30.0);
    EXPECT_EQ(g.verticalStep(60, 40), 20.0);
    g.setRollAngle(270.0);
    EXPECT_EQ(g.rollAngle, -90.0);
    EXPECT_NEAR(g.horizontalStep(60, 40, 16), 20.0, 1e-12); // the sensor is turned
    g.setRollAngle(0.0);
    g.verticalMode = 1;
    g.verticalAngle = 25.0;
    EXPECT_EQ(g.verticalStep(60, 40), 25.0);
    g.verticalMode = 0;

    const vdr::GridGeometry geometry = g.gridGeometry(60, 40, 16);
    // width = 8 x 60 - 30 x 7 = 270, height = 2 x 40 - 20 = 60
    EXPECT_EQ(geometry.startYaw, 30.0 - 135.0 + 180.0);
    EXPECT_EQ(geometry.startPitch, 30.0 - 20.0);
}

TEST(GridAlign, PlaceImagesAtNominalCells)
{
    GridAlign g = grid(2, 2);
    g.firstImage = 1;
    g.rollAngle = 5.0;
    std::vector<std::unique_ptr<vdr::InputImage>> owned;
    vdr::InputImages images;
    for (int i = 0; i < 6; ++i) {
        owned.push_back(std::make_unique<vdr::InputImage>());
        images.append(owned.back().get());
    }
    vdr::InputImages placed;
    g.placeImages(images, &placed, 40, 30, false);
    ASSERT_EQ(placed.size(), 4u);
    const vdr::GridGeometry geometry = g.gridGeometry(40, 30, 6);
    EXPECT_EQ(images[4]->geometry.yaw, geometry.startYaw + geometry.horizontalStep);
    EXPECT_EQ(images[4]->geometry.pitch, geometry.startPitch - geometry.verticalStep);
    EXPECT_EQ(images[4]->geometry.roll, 5.0);
    EXPECT_EQ(images[4]->geometry.fieldOfView, 40.0);
    EXPECT_EQ(images[0]->geometry.fieldOfView, 45.0); // outside the grid: untouched
    EXPECT_EQ(g.imageFov, 40.0);
    EXPECT_EQ(g.perImageLow.size(), 18u);
    placed.clear();
    images.clear();
    for (auto& o : owned)
        o.release(); // the lists deleted them with their last reference
}

TEST(GridAlign, AutoChooseLayout)
{
    GridAlign g;
    g.enabled = true;
    g.autoChooseLayout(12, 60, 200); // every candidate at least 180 degrees tall
    EXPECT_EQ(g.rows, 1);
    EXPECT_EQ(g.columns, 1);

    g.autoChooseLayout(16, 60, 40);
    EXPECT_GT(g.rows, 1);
    EXPECT_EQ(g.rows * g.columns, 16);

    GridAlign off;
    off.rows = 3;
    off.autoChooseLayout(16, 60, 40);
    EXPECT_EQ(off.rows, 3);
}
