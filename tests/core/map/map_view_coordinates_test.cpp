/*
 * Checks the conversion between canvas pixels, visible cells and map cells. A table of zoom levels
 * fixes the cell size and how many cells fill the canvas side; a second test then sets a zoom and
 * a scroll origin and looks up cells on and before the canvas.
 */
#include "core/map/map_view_coordinates.h"

#include <gtest/gtest.h>

namespace tilvane {
namespace {

// The level asked for comes first, then the level expected after clamping.
struct ZoomCase {
    int level, heldLevel, cellSize, visible;
};

class ZoomLevels : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomLevels, GiveTheCellSizeAndTheCellsThatFillTheCanvas) {
    const ZoomCase& c = GetParam();
    MapViewCoordinates v;
    v.SetZoom(c.level);
    EXPECT_EQ(v.Zoom(), c.heldLevel);
    EXPECT_EQ(v.CellSize(), c.cellSize);
    EXPECT_EQ(v.VisibleCount(), c.visible);
    EXPECT_EQ(v.VisibleCount() * v.CellSize(), MapViewCoordinates::kViewSide);
}

// Each level doubles the cell size from 4 and halves the count from 64, so the product stays 256.
// The huge levels matter because 4 doubled 30 times no longer fits in an int.
INSTANTIATE_TEST_SUITE_P(Levels, ZoomLevels,
                         ::testing::Values(ZoomCase{0, 0, 4, 64}, ZoomCase{1, 1, 8, 32},
                                           ZoomCase{2, 2, 16, 16}, ZoomCase{3, 3, 32, 8},
                                           ZoomCase{4, 4, 64, 4},
                                           // Out of range: held within 0..4.
                                           ZoomCase{-1, 0, 4, 64}, ZoomCase{5, 4, 64, 4},
                                           ZoomCase{30, 4, 64, 4}, ZoomCase{2147483647, 4, 64, 4}));

TEST(MapViewCoordinates, PixelsMapToCellsFromTheScrollOrigin) {
    MapViewCoordinates v;
    EXPECT_EQ(v.Zoom(), 1) << "8-pixel cells at first";
    EXPECT_EQ(v.CellAt(0, 0), (MapCell{0, 0}));
    EXPECT_EQ(v.CellAt(255, 8), (MapCell{31, 1}));

    v.SetZoom(2);
    v.SetScrollOrigin(10, 5);
    // With 16-pixel cells, 20 / 16 = 1 and 40 / 16 = 2 are added to the origin (10, 5).
    EXPECT_EQ(v.CellAt(20, 40), (MapCell{11, 7}));
    EXPECT_EQ(v.CellAt(15, 15), (MapCell{10, 5}));
    EXPECT_EQ(v.MapCellOf(0, 0), (MapCell{10, 5}));
    // MapCellOf takes visible cells, not pixels, so 15 is added whole.
    EXPECT_EQ(v.MapCellOf(15, 15), (MapCell{25, 20}));
    // A pixel left of or above the canvas is a cell before the origin, not the origin.
    EXPECT_EQ(v.CellAt(-1, -16), (MapCell{9, 4}));
    // Division has to round down: -17 / 16 gives -2, hence 10 - 2 = 8. Plain int division
    // truncates towards zero and would give -1.
    EXPECT_EQ(v.CellAt(-17, -17), (MapCell{8, 3}));
}

}  // namespace
}  // namespace tilvane
