/*
 * Drives the drawing tools as a mouse would and compares the cells they set with expected sets.
 * RasterLine is tested by itself; the rest goes through an EditBuffer, where SetTool picks the
 * tool, PressAt starts a stroke or fills, PointerMoved extends the stroke and a move with no
 * button ends it. Image cells and visible cells differ while a shape is dragged, because the
 * preview stays apart from the image until the stroke ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/edit_buffer.h"
#include "core/raster.h"
#include "support/buffer_helpers.h"

namespace tilvane {
namespace {

using testing::BoundsOf;
using testing::Cells;
using testing::Drag;
using testing::ImageCells;
using testing::MakeBuffer;
using testing::VisibleCells;

using Path = std::vector<std::pair<int, int>>;

// The path is an ordered vector, so a line drawn from the wrong end fails even if it covers the
// same cells.
struct LineCase {
    int x0, y0, x1, y1;
    Path cells;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, SetsTheCellsInOrder) {
    const LineCase& c = GetParam();
    Path got;
    RasterLine(c.x0, c.y0, c.x1, c.y1, [&](int x, int y) { got.emplace_back(x, y); });
    EXPECT_EQ(got, c.cells);
}

// The longer axis advances one cell per step and the other is rounded: from (0, 0) to (7, 3), x =
// 2 gives 2 * 3 / 7 = 0.86, so y = 1. Equal end points give one cell.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(
        LineCase{0, 0, 7, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}},
        LineCase{5, 5, 2, 2, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        LineCase{0, 0, 3, 7, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}},
        LineCase{4, 4, 4, 4, {{4, 4}}},
        LineCase{0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}}));

TEST(Ellipse, SampledShapeReachesOneRowFurtherDown) {
    EditBuffer b = MakeBuffer(32, 32);
    b.SetTool(ToolMode::Ellipse);
    Drag(b, 10, 10, 14, 12, 5);
    const Cells cells = ImageCells(b, 5);
    // The bounds read left, right, top, bottom. The drag spans 4 columns and 2 rows, so columns 6
    // to 14 are symmetric about 10, while the rows run from 8 to 13 instead of 12.
    EXPECT_EQ(BoundsOf(cells), (testing::Bounds{6, 14, 8, 13}));
    Cells bottom;
    for (auto c : cells)
        if (c.second == 13) bottom.insert(c);
    EXPECT_EQ(bottom, (Cells{{10, 13}}));
}

TEST(Circle, DraggedThreeRightCoversColumns7To13AndRows7To14) {
    for (ToolMode tool : {ToolMode::Circle, ToolMode::FilledCircle}) {
        EditBuffer b = MakeBuffer(32, 32);
        b.SetTool(tool);
        Drag(b, 10, 10, 13, 10, 5);
        const Cells cells = ImageCells(b, 5);
        EXPECT_EQ(BoundsOf(cells), (testing::Bounds{7, 13, 7, 14}));
        EXPECT_EQ(cells.count({10, 14}), 1u);
        EXPECT_EQ(cells.count({9, 14}), 0u) << "a single cell stands out at the bottom";
        // The centre tells the two tools apart: set for the disc, untouched for the ring.
        EXPECT_EQ(cells.count({10, 10}), tool == ToolMode::FilledCircle ? 1u : 0u);
    }
}

// With radius 0 the extra row at the bottom is still there, which gives two cells instead of one.
TEST(Circle, OnTheAnchorCellSetsItAndTheOneBelow) {
    EditBuffer b = MakeBuffer(16, 16);
    b.SetTool(ToolMode::Circle);
    Drag(b, 5, 5, 5, 5, 2);
    EXPECT_EQ(ImageCells(b, 2), (Cells{{5, 5}, {5, 6}}));
}

TEST(Circle, FilledNearACornerIsClippedToTheSameCellsInside) {
    EditBuffer big = MakeBuffer(64, 64);
    big.SetTool(ToolMode::FilledCircle);
    Drag(big, 20, 20, 24, 20, 3);
    EditBuffer small = MakeBuffer(8, 8);
    small.SetTool(ToolMode::FilledCircle);
    // The same disc centred two cells in from the corner of an 8 x 8 grid.
    Drag(small, 2, 2, 6, 2, 3);
    Cells expected;
    for (auto [x, y] : ImageCells(big, 3)) {
        // The centres are (20, 20) and (2, 2), so 18 is the shift between the grids. Cells that
        // land outside 0 to 7 must be dropped, not wrapped or moved to the edge.
        const int sx = x - 18, sy = y - 18;
        if (sx >= 0 && sx < 8 && sy >= 0 && sy < 8) expected.insert({sx, sy});
    }
    EXPECT_EQ(ImageCells(small, 3), expected);
}

TEST(Rectangle, AnyDragDirectionGivesTheSameCells) {
    for (ToolMode tool : {ToolMode::Rectangle, ToolMode::FilledRectangle}) {
        EditBuffer a = MakeBuffer(8, 8);
        EditBuffer b = MakeBuffer(8, 8);
        a.SetTool(tool);
        b.SetTool(tool);
        Drag(a, 6, 6, 2, 1, 4);
        Drag(b, 2, 1, 6, 6, 4);
        const Cells cells = ImageCells(a, 4);
        EXPECT_EQ(cells, ImageCells(b, 4));
        // The rectangle is 5 columns by 6 rows: 30 cells filled, and 2 * 5 + 2 * 4 = 18 for the
        // outline with the corners counted once.
        EXPECT_EQ(cells.size(), tool == ToolMode::Rectangle ? 18u : 30u);
        EXPECT_EQ(cells.count({2, 1}) + cells.count({6, 6}), 2u) << "corners are included";
    }
}

TEST(ShapeTools, PreviewCommitsOnceOnTheFirstMoveWithNoButton) {
    // Declared before the buffer, so it is destroyed after the buffer that was given its address.
    testing::CountingObserver view;
    EditBuffer b = MakeBuffer(8, 8);
    b.SetObserver(&view);
    b.SetTool(ToolMode::Line);
    // Set before the press so that the commit's undo copy must contain it. An older copy would
    // lose the 9 on Undo.
    b.SetPixel(7, 7, 9);
    b.PressAt(0, 0, 5);
    b.PointerMoved(3, 0, true, false);
    b.PointerMoved(3, 3, true, false);
    EXPECT_EQ(ImageCells(b, 5).size(), 0u) << "nothing enters the image while dragging";
    EXPECT_EQ(VisibleCells(b, 5).size(), 4u);
    b.PointerMoved(20, 20, true, false);
    EXPECT_EQ(VisibleCells(b, 5).size(), 4u) << "a pointer cell outside the grid leaves the preview";
    // The two flags are the left and right button. With both up, the previewed line enters the
    // image and the stroke ends.
    b.PointerMoved(3, 3, false, false);
    EXPECT_EQ(ImageCells(b, 5), (Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(b.StrokeActive());
    b.Undo();
    EXPECT_EQ(ImageCells(b, 5).size(), 0u);
    EXPECT_EQ(b.VisiblePixel(7, 7), 9) << "the commit was one undo step";
}

TEST(ShapeTools, APressWhileAShapeIsPendingContinuesItFromItsAnchor) {
    EditBuffer b = MakeBuffer(8, 8);
    b.SetTool(ToolMode::Line);
    b.PressAt(0, 0, 5);
    b.PointerMoved(2, 0, true, false);
    // released outside the canvas: no move without buttons came
    b.PressAt(7, 7, 6);
    b.PointerMoved(0, 3, true, false);
    b.PointerMoved(0, 3, false, false);
    EXPECT_EQ(ImageCells(b, 5), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

TEST(ShapeTools, ChangingTheToolDropsThePendingShape) {
    EditBuffer b = MakeBuffer(8, 8);
    b.SetTool(ToolMode::Line);
    b.PressAt(0, 0, 5);
    b.PointerMoved(4, 0, true, false);
    b.SetTool(ToolMode::Rectangle);
    // Without the drop, this release would commit either the old line or a rectangle from the old
    // anchor.
    b.PointerMoved(4, 0, false, false);
    EXPECT_EQ(VisibleCells(b, 5).size(), 0u);
    EXPECT_EQ(ImageCells(b, 5).size(), 0u);
}

TEST(Plot, TheButtonHeldAtEachMoveChoosesTheColour) {
    EditBuffer b = MakeBuffer(8, 8);
    b.SetForeground(7);
    b.SetBackground(2);
    b.PressAt(0, 0, 2);  // right button
    b.PointerMoved(1, 0, false, true);
    // With both buttons held the left one wins, so this cell gets foreground 7.
    b.PointerMoved(2, 0, true, true);
    b.PointerMoved(3, 0, true, false);
    b.PointerMoved(4, 0, false, false);
    b.PointerMoved(5, 0, true, false);  // stroke ended: ignored
    EXPECT_EQ(ImageCells(b, 2), (Cells{{0, 0}, {1, 0}}));
    EXPECT_EQ(ImageCells(b, 7), (Cells{{2, 0}, {3, 0}}));
    b.Undo();
    EXPECT_EQ(ImageCells(b, 0).size(), 64u) << "press and drag are one undo step";
}

TEST(Fill, StaysInsideTheFourConnectedRegion) {
    EditBuffer b = MakeBuffer(8, 8);
    // A diagonal wall of 1s: the two triangles touch only at corners.
    for (int i = 0; i < 8; ++i) b.SetPixel(i, i, 1);
    b.SetTool(ToolMode::Fill);
    b.PressAt(0, 7, 3);
    const Cells filled = ImageCells(b, 3);
    // The wall takes 8 of the 64 cells and splits the other 56 into two triangles of 28.
    EXPECT_EQ(filled.size(), 28u);
    EXPECT_EQ(filled.count({7, 0}), 0u);
    EXPECT_EQ(filled.count({1, 0}), 0u) << "(0, 1) touches (1, 0) only at a corner";
}

TEST(Fill, OnTheSameColourChangesNothingAndKeepsTheUndoCopy) {
    EditBuffer b = MakeBuffer(8, 8);
    b.PressAt(1, 1, 4);  // plot
    b.PointerMoved(1, 1, false, false);
    b.SetTool(ToolMode::Fill);
    // The fill must not take an undo copy here, or the Undo below would bring back the image that
    // already holds the dot.
    b.PressAt(1, 1, 4);
    EXPECT_EQ(ImageCells(b, 4), (Cells{{1, 1}}));
    b.Undo();
    EXPECT_EQ(ImageCells(b, 4).size(), 0u) << "the undo copy is still from before the plot";
}

TEST(Fill, AWholeLargeGridDoesNotExhaustTheStack) {
    EditBuffer b = MakeBuffer(64, 64);
    b.SetTool(ToolMode::Fill);
    // A serpentine corridor makes the deepest possible walk.
    for (int y = 1; y < 64; y += 2)
        for (int x = 0; x < 64; ++x)
            if (x != ((y / 2) % 2 ? 0 : 63)) b.SetPixel(x, y, 1);
    // Walls on the odd rows have one gap each, at alternating ends, so the fill must run through
    // 2080 cells in one winding path. A fill that recursed per cell could nest about that deep.
    b.PressAt(0, 0, 2);
    EXPECT_EQ(ImageCells(b, 1).size(), 32u * 63u);
    EXPECT_EQ(ImageCells(b, 0).size(), 0u);
}

}  // namespace
}  // namespace tilvane
