/*
 * Checks the map's cell array and its undo copy through operations on single cells and on the
 * whole map. Many tests start from Numbered, whose tile numbers reveal where a cell came from,
 * then run one operation and read single cells or compare whole arrays. The undo copy is a second
 * array: SaveUndo fills it before a change, Undo swaps it in, and Resize renews it so that both
 * arrays keep one size. The last test covers the table of map sizes and their labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/map/map_size_table.h"
#include "core/map/tile_map.h"

namespace tilvane {
namespace {

// A map whose every cell names itself: tile x + y * 100.
TileMap Numbered(int width, int height) {
    TileMap map;
    // The size must be set before the loop, because SetEntry drops cells outside the current map.
    // Passing false blanks the old cells.
    map.Resize(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map.SetEntry(x, y, {x + y * 100, 0, 0});
    return map;
}

TEST(TileMap, StartsAsAnEightByEightBlankTextMap) {
    const TileMap map;
    EXPECT_EQ(map.Width(), 8);
    EXPECT_EQ(map.Height(), 8);
    EXPECT_FALSE(map.IsRotateScale());
    EXPECT_EQ(map.TileCount(), 0);
    EXPECT_EQ(map.Entries(), std::vector<MapEntry>(64));
    EXPECT_EQ(map.UndoEntries().size(), 64u) << "an Undo before any resize keeps the size";
}

TEST(TileMap, SetEntryIgnoresCellsOutsideTheMap) {
    TileMap map;
    // Each pair lies one step beyond a different edge. In row order (8, 0) would be index 8, which
    // is really cell (0, 1), so the whole array is compared to catch a write that spilled into
    // another cell.
    for (auto [x, y] : {std::pair{-1, 0}, {8, 0}, {0, -1}, {0, 8}}) map.SetEntry(x, y, {7, 1, 1});
    EXPECT_EQ(map.Entries(), std::vector<MapEntry>(64));
    map.SetEntry(7, 7, {7, 1, 0});
    EXPECT_EQ(map.EntryAt(7, 7), (MapEntry{7, 1, 0}));
    // Cells are stored row by row: 7 * 8 + 7 = 63.
    EXPECT_EQ(map.Entries()[63], (MapEntry{7, 1, 0}));
}

TEST(TileMap, ScrollWrapsAroundBothWays) {
    TileMap map = Numbered(32, 32);
    map.ScrollMap(-1, 0);
    // A scroll by -1 moves the content left, so column x shows what stood in x + 1. Column 31
    // takes column 0: (31 + 1) % 32 + 300 = 300.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(map.EntryAt(x, 3).tile, (x + 1) % 32 + 300) << x;
    map = Numbered(32, 32);
    map.ScrollMap(0, 1);
    EXPECT_EQ(map.EntryAt(5, 0).tile, 5 + 31 * 100);
    EXPECT_EQ(map.EntryAt(5, 1).tile, 5);

    // Moves larger than the map wrap as often as they need.
    TileMap far = Numbered(32, 16);
    // On a map of 32 by 16, -33 wraps to -1 and 17 wraps to 1, so both maps must end up equal.
    far.ScrollMap(-33, 17);
    TileMap near = Numbered(32, 16);
    near.ScrollMap(-1, 1);
    EXPECT_EQ(far.Entries(), near.Entries());
}

TEST(TileMap, ScrollAndFlipTakeNoUndoCopy) {
    TileMap map = Numbered(32, 32);
    map.SaveUndo();
    map.SetEntry(0, 0, {42, 0, 0});  // the last drawing change
    // SaveUndo ran before SetEntry, so this copy still has tile 0 in the corner, not 42.
    const std::vector<MapEntry> beforeChange = map.UndoEntries();
    map.ScrollMap(1, 0);
    map.FlipMap(true, true);
    map.Undo();
    EXPECT_EQ(map.Entries(), beforeChange)
        << "Undo brings back the map from before the change, unscrolled";
}

TEST(TileMap, FlipHorizontalWithInvertTwiceRestoresTheMap) {
    TileMap map = Numbered(32, 32);
    map.SetEntry(3, 4, {9, 1, 0});
    map.SetEntry(30, 4, {8, 0, 1});
    const TileMap before = map;
    map.FlipMap(true, true);
    // Column 3 moves to 31 - 3 = 28, and the inversion turns its horizontal flag from 1 to 0. The
    // vertical flag is not touched by a horizontal flip.
    EXPECT_EQ(map.EntryAt(28, 4), (MapEntry{9, 0, 0}));
    EXPECT_EQ(map.EntryAt(1, 4), (MapEntry{8, 1, 1}));
    EXPECT_EQ(map.EntryAt(31, 0), (MapEntry{0, 1, 0}));
    map.FlipMap(true, true);
    EXPECT_EQ(map.Entries(), before.Entries());
}

TEST(TileMap, FlipVerticalWithoutInvertKeepsTheFlips) {
    TileMap map = Numbered(32, 64);
    map.SetEntry(2, 0, {2, 0, 1});
    map.FlipMap(false, false);
    EXPECT_EQ(map.EntryAt(2, 63), (MapEntry{2, 0, 1}));
    EXPECT_EQ(map.EntryAt(5, 63).tile, 5);
    EXPECT_EQ(map.EntryAt(5, 0).tile, 5 + 6300);
    // Rows 31 and 32 are the innermost pair of the 64: row 32 receives 63 - 32 = 31, hence 3100.
    EXPECT_EQ(map.EntryAt(5, 32).tile, 5 + 3100);

    // With five rows, row 2 maps to 4 - 2 = 2 and has no partner to change places with, so a flip
    // that only handled pairs would miss its flag.
    TileMap odd = Numbered(3, 5);
    odd.FlipMap(false, true);
    EXPECT_EQ(odd.EntryAt(1, 2), (MapEntry{201, 0, 1}))
        << "the middle row stays, its flips inverted";
    EXPECT_EQ(odd.EntryAt(1, 4).tile, 1);
}

TEST(TileMap, ResizeKeepsTheTopLeftAndTakesTheUndoCopyAfterwards) {
    TileMap map = Numbered(32, 32);
    map.Resize(64, 64, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(map.EntryAt(x, y).tile, x < 32 && y < 32 ? x + y * 100 : 0) << x << "," << y;
    // The undo copy is taken at the new size. A copy of the old size would no longer match the
    // width and height after an Undo.
    EXPECT_EQ(map.UndoEntries(), map.Entries());

    map = Numbered(32, 32);
    map.Resize(16, 16, true);
    map.Undo();
    EXPECT_EQ(map.Width(), 16);
    EXPECT_EQ(map.Entries().size(), 256u);
    EXPECT_EQ(map.EntryAt(15, 15).tile, 1515) << "what was cut off does not come back";

    // Without keeping, even the cells that fit both sizes are blanked: 32 * 16 = 512 default
    // entries.
    map.Resize(32, 16, false);
    EXPECT_EQ(map.Entries(), std::vector<MapEntry>(512));
}

TEST(TileMap, ResizeHoldsEachSideWithinOneTo128) {
    TileMap map;
    // Each side is clamped by itself: 0 rises to 1 and 300 falls to 128, giving 1 * 128 cells.
    map.Resize(0, 300, false);
    EXPECT_EQ(map.Width(), 1);
    EXPECT_EQ(map.Height(), 128);
    EXPECT_EQ(map.Entries().size(), 128u);
    map.ScrollMap(-5, 7);  // a one-column map wraps onto itself
    EXPECT_EQ(map.Entries().size(), 128u);
}

TEST(TileMap, UndoExchangesTheTwoArrays) {
    TileMap map = Numbered(16, 16);
    map.SaveUndo();
    map.FillWith({5, 1, 1});
    // The addresses show that Undo swaps the two buffers instead of copying cells, which is also
    // why a second Undo can bring the filled map back.
    const MapEntry* mapData = map.Entries().data();
    const MapEntry* undoData = map.UndoEntries().data();
    map.Undo();
    EXPECT_EQ(map.Entries().data(), undoData);
    EXPECT_EQ(map.UndoEntries().data(), mapData);
    EXPECT_EQ(map.EntryAt(3, 2).tile, 203);
    map.Undo();
    EXPECT_EQ(map.Entries(), std::vector<MapEntry>(256, MapEntry{5, 1, 1}))
        << "a second Undo redoes";
}

TEST(TileMap, RotateScaleReducesTilesModulo256AndClearsFlips) {
    TileMap map;
    map.SetEntry(0, 0, {255, 1, 0});
    map.SetEntry(1, 0, {256, 0, 1});
    map.SetEntry(2, 0, {513, 1, 1});
    map.SetEntry(3, 0, {300, 1, 0});
    map.SaveUndo();
    // Only the remainder by 256 is kept: 256 becomes 0, 513 becomes 1 and 300 becomes 44, while
    // 255 still fits.
    map.SetRotateScale(true);
    EXPECT_TRUE(map.IsRotateScale());
    EXPECT_EQ(map.EntryAt(0, 0), (MapEntry{255, 0, 0}));
    EXPECT_EQ(map.EntryAt(1, 0), (MapEntry{0, 0, 0}));
    EXPECT_EQ(map.EntryAt(2, 0), (MapEntry{1, 0, 0}));
    EXPECT_EQ(map.EntryAt(3, 0), (MapEntry{44, 0, 0}));
    EXPECT_EQ(map.UndoEntries()[2], (MapEntry{513, 1, 1})) << "the undo copy is left alone";

    map.SetRotateScale(false);
    EXPECT_FALSE(map.IsRotateScale());
    EXPECT_EQ(map.EntryAt(2, 0), (MapEntry{1, 0, 0})) << "nothing comes back";
}

TEST(TileMap, SetTileCountClampsToTheLastTile) {
    TileMap map;
    map.SetEntry(0, 0, {10, 1, 0});
    map.SetEntry(1, 0, {200, 0, 1});
    map.SetEntry(2, 0, {9, 0, 0});
    map.SetEntry(3, 0, {-4, 0, 0});
    map.SaveUndo();
    // With ten tiles the last number is 9, so 10 and 200 both become 9. The flips stay as they
    // were.
    map.SetTileCount(10);
    EXPECT_EQ(map.TileCount(), 10);
    EXPECT_EQ(map.EntryAt(0, 0), (MapEntry{9, 1, 0}));
    EXPECT_EQ(map.EntryAt(1, 0), (MapEntry{9, 0, 1}));
    EXPECT_EQ(map.EntryAt(2, 0), (MapEntry{9, 0, 0}));
    EXPECT_EQ(map.EntryAt(3, 0).tile, 9) << "a negative number is clamped too";
    EXPECT_EQ(map.UndoEntries()[1].tile, 200);
}

TEST(MapSizeTable, RowsAndLabels) {
    const MapSize text[] = {{32, 32}, {64, 32}, {32, 64}, {64, 64}};
    const MapSize rotateScale[] = {{16, 16}, {32, 32}, {64, 64}, {128, 128}};
    for (int i = 0; i < MapSizeTable::kSizeCount; ++i) {
        // Labels give the size in pixels, eight per cell, so 32 by 32 cells read 256x256.
        const auto label = [](MapSize s) {
            return std::to_string(s.width * 8) + "x" + std::to_string(s.height * 8);
        };
        EXPECT_EQ(MapSizeTable::SizeOf(false, i), text[i]);
        EXPECT_EQ(MapSizeTable::SizeOf(true, i), rotateScale[i]);
        EXPECT_EQ(MapSizeTable::Label(false, i), label(text[i]));
        EXPECT_EQ(MapSizeTable::Label(true, i), label(rotateScale[i]));
    }
    // An index past the end gives the last row and a negative one gives the first, so a bad index
    // still yields a usable size.
    EXPECT_EQ(MapSizeTable::SizeOf(true, 7), (MapSize{128, 128}));
    EXPECT_EQ(MapSizeTable::SizeOf(false, -1), (MapSize{32, 32}));
}

}  // namespace
}  // namespace tilvane
