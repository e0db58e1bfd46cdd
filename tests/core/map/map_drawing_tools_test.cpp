/*
 * Drives a MapEditBuffer through pointer gestures and checks which cells the drawing tools set, in
 * which order, and what Undo brings back. A test picks a tool and a pen, presses on a cell and
 * moves with a button held; a shape stays a preview until a movement with no button writes it into
 * the map. Sequential drawing doubles as a trace: cells take successive tile numbers as the shape
 * visits them, so the numbers read back give the visiting order. Fills, undo copies, resizing, the
 * map kind and the readers of single entries are covered after the shapes.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/map/map_edit_buffer.h"
#include "core/map/map_raster.h"
#include "support/map_helpers.h"

namespace tilvane {
namespace {

using testing::MakeEngine;
using testing::MapCells;
using testing::MapCellsWith;
using testing::MapDrag;
using testing::ShownCells;

using Path = std::vector<std::pair<int, int>>;

// The cells of the map in the order Seq. Draw numbered them from tile 0.
Path NumberedOrder(const MapEditBuffer& e, int count) {
    // Slots start at {-1, -1}, which is no cell of the map, so a number that was not drawn shows
    // up as a mismatch in the caller's comparison.
    Path order(static_cast<size_t>(count), {-1, -1});
    for (int y = 0; y < e.Map().Height(); ++y)
        for (int x = 0; x < e.Map().Width(); ++x) {
            const int t = e.Map().EntryAt(x, y).tile;
            // Tile t belongs in slot t - 1: tile 3 found at (1, 2) makes order[2] = {1, 2}. Tile 0
            // and numbers above count are skipped, which keeps the index in range.
            if (t > 0 && t <= count) order[static_cast<size_t>(t - 1)] = {x, y};
        }
    return order;
}

// Rows of the cells, each with its cell count.
std::map<int, int> RowCounts(const MapCells& cells) {
    std::map<int, int> rows;
    // A row without cells gets no key, so comparing the whole result also proves that no other row
    // was touched.
    for (auto [x, y] : cells) ++rows[y];
    return rows;
}

TEST(MapLine, SeqDrawNumbersInLineOrderAndWraps) {
    // Tile 0 is the background here, so number from tile 1 in a 9-tile set.
    MapEditBuffer e = MakeEngine(16, 16, 9);
    e.SetTool(MapToolMode::Line);
    e.SetSeqDraw(true);
    e.SetPenTile(1);
    // Seven rows down against three columns across gives one cell per row, with x stepping on at
    // every second row. The eight cells take tiles 1 to 8, which fit in the 9-tile set without
    // wrapping.
    MapDrag(e, 0, 0, 3, 7);
    EXPECT_EQ(NumberedOrder(e, 8),
              (Path{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}));

    // With 6 tiles and the pen on 4, cell i takes tile (4 + i) % 6: the third cell is back at 0
    // and the eighth is at 5.
    e = MakeEngine(16, 16, 6);
    e.SetTool(MapToolMode::Line);
    e.SetSeqDraw(true);
    e.SetPenTile(4);
    MapDrag(e, 0, 0, 7, 0);
    std::vector<int> tiles;
    for (int x = 0; x < 8; ++x) tiles.push_back(e.Map().EntryAt(x, 0).tile);
    EXPECT_EQ(tiles, (std::vector<int>{4, 5, 0, 1, 2, 3, 4, 5}));
}

// A rotate/scale map counts through at most 256 tiles even when the set has more. The first line
// stays far below that limit; the second crosses it.
TEST(MapLine, SeqDrawInARotateScaleMapCountsBelow256) {
    MapEditBuffer e = MakeEngine(16, 16, 300);
    e.SetRotateScale(true);
    e.SetTool(MapToolMode::Line);
    e.SetSeqDraw(true);
    e.SetPenTile(4);
    MapDrag(e, 0, 0, 7, 0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(e.Map().EntryAt(x, 0).tile, 4 + x);

    // The new line counts from the pen again, not from where the last one ended: 254, 255, then 0.
    // Counting through all 300 tiles would give 256 in the third cell.
    e.SetPenTile(254);
    MapDrag(e, 0, 1, 2, 1);
    EXPECT_EQ(e.Map().EntryAt(2, 1).tile, 0) << "wraps at 256, not at the 300 tiles";
}

// With a count of 0 there is nothing to wrap at, and a plain modulo would divide by zero. The
// first cell shows the pen's tile and the next one tile 0. The line is still pending here, so the
// cells are read as displayed, not from the map.
TEST(MapLine, SeqDrawBeforeATileSetHasNothingToCountThrough) {
    MapEditBuffer e;  // no tile set yet: a tile count of 0
    e.SetTool(MapToolMode::Line);
    e.SetSeqDraw(true);
    e.SetPenTile(3);
    e.PressAt(0, 0);
    e.PointerMoved(3, 0, true, false);
    EXPECT_EQ(e.DisplayedEntry(0, 0).tile, 3);
    EXPECT_EQ(e.DisplayedEntry(1, 0).tile, 0);
}

TEST(MapCircle, FilledRadiusFiveCoversRowsSixToFourteen) {
    MapEditBuffer e = MakeEngine(32, 32);
    e.SetTool(MapToolMode::FilledCircle);
    e.SetPenTile(5);
    // The radius is the distance dragged plus one: 14 - 10 + 1 = 5.
    MapDrag(e, 10, 10, 14, 10);
    const MapCells cells = MapCellsWith(e, 5);
    EXPECT_EQ(cells.size(), 67u);
    // The shape is not symmetric from top to bottom: row 6 has 3 cells, row 14 has 5. Rows 5 and
    // 15 must be absent, or the comparison fails.
    EXPECT_EQ(RowCounts(cells),
              (std::map<int, int>{
                  {6, 3}, {7, 7}, {8, 9}, {9, 9}, {10, 9}, {11, 9}, {12, 9}, {13, 7}, {14, 5}}));
    for (auto [row, count] : RowCounts(cells)) {
        // The counts are odd, so half is the number of cells on either side of column 10: a row of
        // 9 must reach from 6 to 14.
        const int half = count / 2;
        EXPECT_TRUE(cells.count({10 - half, row}) && cells.count({10 + half, row}))
            << "centred, row " << row;
    }
}

TEST(MapCircle, OutlineSetsTwentyNineCellsClockwiseFromTheTop) {
    // Forty tiles leave room for 1 to 29 without a wrap. A wrapped number could be 0, and the loop
    // below would then miss that cell as background.
    MapEditBuffer e = MakeEngine(32, 32, 40);
    e.SetTool(MapToolMode::Circle);
    e.SetSeqDraw(true);
    e.SetPenTile(1);
    MapDrag(e, 10, 10, 14, 10);
    MapCells cells;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (e.Map().EntryAt(x, y).tile != 0) cells.insert({x, y});
    EXPECT_EQ(cells.size(), 29u);
    // The outline reaches five cells up, down and left of the centre but four to the right: row 15
    // holds the single cell (10, 15), and column 15 stays empty.
    const auto rows = RowCounts(cells);
    EXPECT_EQ(rows.begin()->first, 5);
    EXPECT_EQ(rows.rbegin()->first, 15);
    EXPECT_EQ(rows.at(15), 1);
    EXPECT_TRUE(cells.count({10, 15}));
    // Both start values lie outside the 32 columns, so the first cell replaces them.
    int left = 99, right = -1;
    for (auto [x, y] : cells) left = std::min(left, x), right = std::max(right, x);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 14);

    // Numbered from the top centre, then rightwards and down.
    const Path order = NumberedOrder(e, 29);
    EXPECT_EQ(order[0], (std::pair{10, 5}));
    EXPECT_GT(order[1].first, 10);
    EXPECT_LT(order[28].first, 10) << "the last cells come back up on the left";
}

// One radius of one is enough to leave a filled shape empty. Dragging to (15, 10) gives radii 6
// and 1, dragging to (10, 4) gives 1 and 7, and a drag that stays on its cell gives 1 for both.
TEST(MapEllipse, FilledShapesWithARadiusOfOneSetNothing) {
    struct Case {
        MapToolMode tool;
        int x1, y1;
    };
    for (const Case c :
         {Case{MapToolMode::FilledCircle, 10, 10}, Case{MapToolMode::FilledEllipse, 10, 10},
          Case{MapToolMode::FilledEllipse, 15, 10}, Case{MapToolMode::FilledEllipse, 10, 4}}) {
        MapEditBuffer e = MakeEngine(32, 32);
        e.SetTool(c.tool);
        e.SetPenTile(3);
        MapDrag(e, 10, 10, c.x1, c.y1);
        EXPECT_TRUE(MapCellsWith(e, 3).empty()) << c.x1 << "," << c.y1;
    }
    // The counterpart with radii 4 and 3 does set cells, so the empty results above come from the
    // radius and not from the tool or the pen.
    MapEditBuffer e = MakeEngine(32, 32);
    e.SetTool(MapToolMode::FilledEllipse);
    e.SetPenTile(3);
    MapDrag(e, 10, 10, 13, 12);
    EXPECT_FALSE(MapCellsWith(e, 3).empty());
}

// The rasteriser reports 360 samples and comes back to the same cells many times on a small
// ellipse. The engine must use up one number per cell, not one per sample, or sequential drawing
// would leave gaps.
TEST(MapEllipse, OutlineSetsEachCellOnce) {
    Path samples;
    RasterMapEllipseOutline(10, 10, 5, 3, [&](int x, int y) { samples.emplace_back(x, y); });
    EXPECT_EQ(samples.size(), 360u);
    EXPECT_EQ(samples.front(), (std::pair{10, 7}));

    // With 400 tiles even a number for every one of the 360 samples would not wrap, so a repeated
    // count could not hide behind the modulo.
    MapEditBuffer e = MakeEngine(32, 32, 400);
    e.SetTool(MapToolMode::Ellipse);
    e.SetSeqDraw(true);
    e.SetPenTile(1);
    // This drag gives the radii passed to the rasteriser above: 14 - 10 + 1 = 5 and 12 - 10 + 1 =
    // 3.
    MapDrag(e, 10, 10, 14, 12);
    const MapCells distinct(samples.begin(), samples.end());
    std::vector<int> tiles;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (e.Map().EntryAt(x, y).tile != 0) tiles.push_back(e.Map().EntryAt(x, y).tile);
    std::sort(tiles.begin(), tiles.end());
    ASSERT_EQ(tiles.size(), distinct.size());
    // Sorted, the tiles must read 1, 2, 3 and so on: a gap or a double would mean that a cell was
    // numbered more than once or not at all.
    for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i], static_cast<int>(i) + 1);
}

TEST(MapRectangle, VisitsFromTheAnchorTowardsThePointer) {
    MapEditBuffer e = MakeEngine(16, 16, 20);
    e.SetTool(MapToolMode::FilledRectangle);
    e.SetSeqDraw(true);
    e.SetPenTile(1);
    // The pointer ends up left of and above the anchor, so x runs 5, 4, 3 within a row and the
    // rows run 5, then 4.
    MapDrag(e, 5, 5, 3, 4);
    EXPECT_EQ(NumberedOrder(e, 6), (Path{{5, 5}, {4, 5}, {3, 5}, {5, 4}, {4, 4}, {3, 4}}));

    Path outline;
    // Passing false asks for the outline: the top and bottom rows come whole, the middle row gives
    // just its two ends, and (3, 2) is left out.
    RasterMapRectangle(2, 1, 4, 3, false, [&](int x, int y) { outline.emplace_back(x, y); });
    EXPECT_EQ(outline, (Path{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}));
}

TEST(MapRectangle, SameCellsWhicheverWayItIsDragged) {
    MapEditBuffer forward = MakeEngine(16, 16);
    MapEditBuffer backward = MakeEngine(16, 16);
    // The loop goes over pointers because a list of the buffers themselves would set up copies.
    for (MapEditBuffer* e : {&forward, &backward}) {
        e->SetTool(MapToolMode::Rectangle);
        e->SetPenTile(2);
    }
    MapDrag(forward, 2, 1, 6, 6);
    MapDrag(backward, 6, 6, 2, 1);
    EXPECT_EQ(MapCellsWith(forward, 2), MapCellsWith(backward, 2));
    // Columns 2 to 6 and rows 1 to 6: two full rows of 5, and two sides of 4 once the corners are
    // taken off, 18 cells in all.
    EXPECT_EQ(MapCellsWith(forward, 2).size(), 2u * 5 + 2u * 4);
    EXPECT_FALSE(MapCellsWith(forward, 2).count({4, 3})) << "the outline leaves the inside";
}

TEST(MapShape, PreviewsUntilTheFirstMovementWithoutAButton) {
    // The buffer is given the observer's address, so the observer is declared first and outlives
    // it.
    testing::CountingMapObserver view;
    MapEditBuffer e = MakeEngine(16, 16);
    e.SetObserver(&view);
    e.SetTool(MapToolMode::Line);
    e.SetPenTile(3);
    e.PressAt(1, 1);
    e.PointerMoved(5, 1, true, false);
    EXPECT_TRUE(MapCellsWith(e, 3).empty());
    EXPECT_EQ(ShownCells(e, 3).size(), 5u);
    e.PressAt(8, 8);  // a press while the line is pending goes on from its anchor
    // The right button carries the shape on just as the left one does. The line runs from (1, 1),
    // not from the second press at (8, 8).
    e.PointerMoved(1, 4, false, true);
    EXPECT_EQ(ShownCells(e, 3), (MapCells{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    e.PointerMoved(40, 40, true, false);  // outside the map: the preview stays
    EXPECT_EQ(ShownCells(e, 3).size(), 4u);
    e.PointerMoved(1, 4, false, false);
    EXPECT_EQ(MapCellsWith(e, 3), (MapCells{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_FALSE(e.PreviewActive());
    EXPECT_FALSE(e.StrokeActive());
    // Drawing reports single cells; a full refresh is counted when the map is resized.
    EXPECT_EQ(view.full, 0);
    EXPECT_GT(view.cells, 0);

    e.UndoMap();
    EXPECT_TRUE(MapCellsWith(e, 3).empty()) << "the shape is one undo step";
}

TEST(MapShape, AnchorBesideTheMapIsClipped) {
    MapEditBuffer e = MakeEngine(16, 16, 40);
    e.SetTool(MapToolMode::Line);
    e.SetSeqDraw(true);
    e.SetPenTile(1);
    // The anchor may lie outside the map. Cells 20 to 16 are clipped without using up numbers, so
    // column 15 takes tile 1 and column 10 takes tile 6. Were they counted, column 15 would start
    // at 6.
    e.PressAt(20, 5);
    e.PointerMoved(10, 5, true, false);
    e.PointerMoved(10, 5, false, false);
    EXPECT_EQ(MapCellsWith(e, 0).size(), 256u - 6);
    for (int x = 10; x < 16; ++x)
        EXPECT_EQ(e.Map().EntryAt(x, 5).tile, 16 - x) << "cells outside do not count";
}

TEST(MapShape, ToolChangeDropsAPendingShapeForGood) {
    MapEditBuffer e = MakeEngine(16, 16);
    e.SetTool(MapToolMode::Line);
    e.SetPenTile(3);
    e.PressAt(1, 1);
    e.PointerMoved(5, 1, true, false);
    e.SetTool(MapToolMode::Text);
    EXPECT_FALSE(e.PreviewActive());
    EXPECT_TRUE(MapCellsWith(e, 3).empty());
    // A Text click before any movement over the map stamps no leftover line.
    e.PressAt(30, 30);
    EXPECT_TRUE(MapCellsWith(e, 3).empty());
}

// The undo copy is taken at the press, before the first cell is set, so one Undo removes the whole
// stroke. A movement without the left button ends the stroke and sets nothing at its own cell.
TEST(MapPlot, PressTakesTheUndoCopyAndOnlyTheLeftButtonDrags) {
    MapEditBuffer e = MakeEngine(16, 16);
    e.SetSeqDraw(true);  // ignored by Plot
    e.SetPenTile(2);
    e.PressAt(3, 3);
    e.PointerMoved(4, 3, true, false);
    e.PointerMoved(5, 3, true, true);
    e.PointerMoved(6, 3, false, false);
    EXPECT_EQ(MapCellsWith(e, 2), (MapCells{{3, 3}, {4, 3}, {5, 3}}));
    e.UndoMap();
    EXPECT_TRUE(MapCellsWith(e, 2).empty()) << "press and drag are one undo step";

    e.PressAt(7, 7);  // the right button presses like the left
    e.PointerMoved(8, 7, false, true);
    // The movement before this one has already ended the stroke, so holding the left button now
    // draws nothing until a new press.
    e.PointerMoved(9, 7, true, false);
    EXPECT_EQ(MapCellsWith(e, 2), (MapCells{{7, 7}}));
    EXPECT_FALSE(e.StrokeActive());

    e.PressAt(-1, 3);
    e.PressAt(16, 3);
    EXPECT_EQ(MapCellsWith(e, 2).size(), 1u);
}

TEST(MapFill, StepLimitFillsLargeMapsOnlyPartly) {
    struct Case {
        int side;
        size_t filled;
    };
    // The counts pin down both the step limit and the order in which the fill spreads: 1024 is the
    // whole 32 by 32 map, while 1379 of 4096 and 2314 of 16384 cells are partial fills. A change
    // to either alters what users get on large maps.
    for (const Case c : {Case{32, 1024}, Case{64, 1379}, Case{128, 2314}}) {
        MapEditBuffer e = MakeEngine(c.side, c.side, 2);
        if (c.side == 128) e.SetRotateScale(true);
        e.SetTool(MapToolMode::Fill);
        e.SetSeqDraw(true);  // ignored by Fill
        e.SetPenTile(1);
        e.PressAt(0, 0);
        EXPECT_EQ(MapCellsWith(e, 1).size(), c.filled) << c.side;
        // A fill that stops early is still undone as a whole.
        if (c.side == 64) {
            e.UndoMap();
            EXPECT_EQ(e.Map().Entries(), std::vector<MapEntry>(4096));
        }
    }
}

TEST(MapFill, ComparesTileNumbersOnlyAndStaysInsideItsRegion) {
    MapEditBuffer e = MakeEngine(8, 8);
    e.SetTool(MapToolMode::Fill);
    e.SetPenTile(3);
    e.ClearToPen();
    // The flips are set after the clear, so the map holds tile 3 unflipped while the pen holds it
    // flipped.
    e.SetPenFlips(true, false);
    const std::vector<MapEntry> undoBefore = e.Map().UndoEntries();
    e.PressAt(2, 2);
    EXPECT_EQ(e.Map().Entries(), std::vector<MapEntry>(64, MapEntry{3, 0, 0}))
        << "same tile, flips differ";
    EXPECT_EQ(e.Map().UndoEntries(), undoBefore) << "no undo copy when nothing is filled";

    // Two regions of tile 3 meeting only at a corner.
    e = MakeEngine(8, 8);
    // A new buffer starts on the Plot tool, so each press below sets one cell.
    e.SetPenTile(3);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {2, 2}, {3, 2}}) {
        e.PressAt(x, y);
    }
    e.SetTool(MapToolMode::Fill);
    e.SetPenTile(5);
    // The fill spreads from (0, 0) to its neighbours (1, 0) and (0, 1) and stops at the blank
    // cells around them.
    e.PressAt(0, 0);
    EXPECT_EQ(MapCellsWith(e, 5), (MapCells{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(MapCellsWith(e, 3), (MapCells{{2, 2}, {3, 2}}));

    e.PressAt(20, 20);  // outside the map
    EXPECT_EQ(MapCellsWith(e, 5).size(), 3u);
}

TEST(MapEngine, WholeMapCommandsAndTheirUndo) {
    testing::CountingMapObserver view;
    MapEditBuffer e = MakeEngine(32, 32);
    e.SetObserver(&view);
    e.SetPenTile(4);
    e.PressAt(0, 0);  // the last drawing change
    // Scrolling takes no undo copy. The copy in force is still the one from the plot, so Undo
    // takes back both.
    e.ScrollMap(1, 0);
    EXPECT_EQ(e.Map().EntryAt(1, 0).tile, 4);
    e.UndoMap();
    EXPECT_EQ(e.Map().Entries(), std::vector<MapEntry>(1024))
        << "the map from before the plot, unscrolled";

    // Clearing does take its own copy, so Undo returns to the blank map it started from.
    e.ClearToPen();
    EXPECT_EQ(e.Map().Entries(), std::vector<MapEntry>(1024, MapEntry{4, 0, 0}));
    e.UndoMap();
    EXPECT_EQ(e.Map().Entries(), std::vector<MapEntry>(1024));

    e.SetPenFlips(true, true);
    e.PressAt(0, 5);
    // Row 5 moves to 31 - 5 = 26. The second argument also toggles the flip of each tile in that
    // direction, so vFlip goes from 1 to 0 and hFlip stays 1.
    e.FlipMap(false, true);
    EXPECT_EQ(e.Map().EntryAt(0, 26), (MapEntry{4, 1, 0}));
    EXPECT_EQ(view.full, 0);

    e.ResizeMap(64, 32, true);
    EXPECT_EQ(view.full, 1);
    // The overlay has to grow with the map: 64 * 32 = 2048 cells.
    EXPECT_EQ(e.Overlay().size(), 2048u);
    EXPECT_EQ(e.Map().EntryAt(0, 26), (MapEntry{4, 1, 0}));
}

TEST(MapEngine, RotateScaleClearsThePenFlipsAndReducesTheMap) {
    MapEditBuffer e = MakeEngine(16, 16, 600);
    e.SetPenFlips(true, true);
    e.SetPenTile(256);
    e.PressAt(0, 0);
    e.SetPenTile(513);
    e.PressAt(1, 0);
    e.SetRotateScale(true);
    // The pen loses its flips but keeps tile 513; bringing the number down is left to the caller.
    // Cells of the map are cut to their low eight bits, so 256 becomes 0 and 513 becomes 1.
    EXPECT_EQ(e.Pen(), (MapEntry{513, 0, 0}));
    EXPECT_EQ(e.Map().EntryAt(0, 0), (MapEntry{0, 0, 0}));
    EXPECT_EQ(e.Map().EntryAt(1, 0), (MapEntry{1, 0, 0}));
}

TEST(MapEngine, ResizeDropsThePendingShape) {
    MapEditBuffer e = MakeEngine(32, 32);
    e.SetTool(MapToolMode::FilledRectangle);
    e.SetPenTile(2);
    e.PressAt(1, 1);
    e.PointerMoved(9, 9, true, false);
    e.ResizeMap(16, 16, true);
    EXPECT_FALSE(e.PreviewActive());
    // This movement would normally write the shape. The rectangle fits inside the new 16 by 16
    // map, so the empty result is not due to clipping.
    e.PointerMoved(9, 9, false, false);
    EXPECT_TRUE(MapCellsWith(e, 2).empty());
}

TEST(MapEngine, EntryOrBlankShowsThePreviewButNoSelectionMark) {
    MapEditBuffer e = MakeEngine(8, 8);
    e.SetPenTile(6);
    e.PressAt(2, 2);
    e.SetTool(MapToolMode::Line);
    e.PressAt(0, 0);
    e.PointerMoved(3, 0, true, false);
    EXPECT_EQ(e.EntryOrBlank(1, 0).tile, 6)
        << "a shape being previewed is written as part of the map";
    EXPECT_EQ(e.Map().EntryAt(1, 0).tile, 0);
    // Column 8 is the first one outside; cells off the map read as a blank entry.
    EXPECT_EQ(e.EntryOrBlank(8, 0), MapEntry{});
    EXPECT_EQ(e.EntryOrBlank(-1, 3), MapEntry{});

    e.SetTool(MapToolMode::CopyPaste);
    e.PressAt(1, 1);
    e.PointerMoved(3, 3, true, false);
    // The mark exists for display alone. EntryOrBlank looks through it to the tile in the map.
    EXPECT_EQ(e.DisplayedEntry(2, 1).tile, MapEditBuffer::kSelectionMarkTile);
    EXPECT_EQ(e.EntryOrBlank(2, 1).tile, 0);
    EXPECT_EQ(e.EntryOrBlank(2, 2).tile, 6);
}

}  // namespace
}  // namespace tilvane
