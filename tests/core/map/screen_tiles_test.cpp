/*
 * Checks how a picture is cut into 8 x 8 tiles plus one map entry per cell, with repeated tiles
 * merged as the chosen reduction allows. The tests build pictures from known tiles, pass them to
 * CutScreenTiles, and compare the tiles and entries or rebuild each cell from them with
 * MirroredTile. In these results the blank tile comes first, so tiles taken from the picture start
 * at index 1.
 */
#include "core/map/screen_tiles.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/fake_bitmap.h"

namespace tilvane {
namespace {

using testing::FakeBitmap;

// A tile with no symmetry: every mirror of it is another tile.
TilePixels Lopsided(int seed) {
    TilePixels tile{};
    for (int i = 0; i < 64; ++i)
        tile[static_cast<size_t>(i)] = static_cast<uint8_t>((i * i + seed) % 16);
    // The formula alone repeats each row, since (i + 8) squared equals i squared modulo 16, so a
    // top-bottom mirror would change nothing. These three pixels break that symmetry.
    tile[0] = 15;
    tile[1] = 1;
    tile[8] = 2;
    return tile;
}

// Left-right symmetric, not top-bottom.
TilePixels Arch() {
    TilePixels tile{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile[static_cast<size_t>(y * 8 + x)] = y == 0 || x == 0 || x == 7 ? 3 : 0;
    return tile;
}

// A picture of the given tiles side by side in one row of cells.
FakeBitmap Row(const std::vector<TilePixels>& cells) {
    // The tiles are captured by value because the returned picture may outlive the caller's
    // vector, which is often a temporary.
    return FakeBitmap(static_cast<int>(cells.size()) * 8, 8, 16, [cells](int x, int y) {
        return cells[static_cast<size_t>(x / 8)][static_cast<size_t>(y * 8 + x % 8)];
    });
}

MapEntry E(int tile, int h = 0, int v = 0) {
    return {tile, static_cast<uint8_t>(h), static_cast<uint8_t>(v)};
}

TEST(ScreenTiles, EachReductionOfMirrorsTheBlankTileAndASymmetricTile) {
    const TilePixels a = Lopsided(5);
    const TilePixels ha = MirroredTile(a, true, false);
    const TilePixels va = MirroredTile(a, false, true);
    const TilePixels hva = MirroredTile(a, true, true);
    const TilePixels arch = Arch();
    const TilePixels blank{};
    const FakeBitmap picture =
        Row({a, ha, va, hva, blank, a, arch, MirroredTile(arch, true, false)});

    // Cell 1 holds the left-right mirror of the first tile: Flips reuses tile 1 with hFlip set,
    // while Tiles stores it as tile 2. Tiles still merges exact repeats, as cell 5 shows. None
    // gives each cell its own tile, even the blank one, so 8 cells make 9 tiles. The mirrored arch
    // equals the arch, so Flips leaves its entry without flips.
    const struct {
        TileReduce reduce;
        std::vector<TilePixels> tiles;
        std::vector<MapEntry> cells;
    } cases[] = {
        {TileReduce::Flips,
         {blank, a, arch},
         {E(1), E(1, 1), E(1, 0, 1), E(1, 1, 1), E(0), E(1), E(2), E(2)}},
        {TileReduce::Tiles,
         {blank, a, ha, va, hva, arch},
         {E(1), E(2), E(3), E(4), E(0), E(1), E(5), E(5)}},
        {TileReduce::None,
         {blank, a, ha, va, hva, blank, a, arch, arch},
         {E(1), E(2), E(3), E(4), E(5), E(6), E(7), E(8)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reduce));
        const ScreenTiles screen = CutScreenTiles(picture, c.reduce);
        EXPECT_EQ(screen.columns, 8);
        EXPECT_EQ(screen.rows, 1);
        EXPECT_EQ(screen.tiles, c.tiles);
        EXPECT_EQ(screen.cells, c.cells);
    }
}

TEST(ScreenTiles, MirrorsTurnPixelsAroundTheTilesMiddle) {
    TilePixels tile{};
    // Mirroring sends x to 7 - x and y to 7 - y, so the pixel moves to x = 6, to y = 7, or both;
    // doing it twice restores the tile.
    tile[0 * 8 + 1] = 7;  // (1, 0)
    EXPECT_EQ(MirroredTile(tile, true, false)[0 * 8 + 6], 7);
    EXPECT_EQ(MirroredTile(tile, false, true)[7 * 8 + 1], 7);
    EXPECT_EQ(MirroredTile(tile, true, true)[7 * 8 + 6], 7);
    EXPECT_EQ(MirroredTile(MirroredTile(tile, true, true), true, true), tile);
}

// 64 x 64 cells of 200 random tiles placed with random flips: every cell
// shows its tile through its entry, and only the 200 and the blank one are kept.
TEST(ScreenTiles, RandomlyFlippedTilesComeBackThroughTheirEntries) {
    std::mt19937 random(17);
    std::vector<TilePixels> distinct(200);
    for (TilePixels& tile : distinct)
        for (uint8_t& p : tile) p = static_cast<uint8_t>(random() % 16);
    std::vector<TilePixels> cells(64 * 64);
    for (size_t i = 0; i < cells.size(); ++i) {
        // The first 200 cells use each tile once, so all of them occur whatever the generator
        // picks later; the count of 201 depends on that.
        const TilePixels& tile = distinct[i < distinct.size() ? i : random() % distinct.size()];
        // C++ leaves the order of these two random calls open, so the flips may differ between
        // compilers. The checks compare with the cells themselves and do not depend on it.
        cells[i] = MirroredTile(tile, random() % 2 == 1, random() % 2 == 1);
    }
    // The vector is captured by reference here, so it must outlive the picture and stay unchanged
    // while it is read.
    const FakeBitmap picture(512, 512, 16, [&cells](int x, int y) {
        return cells[static_cast<size_t>(x / 8 + y / 8 * 64)]
                    [static_cast<size_t>(y % 8 * 8 + x % 8)];
    });

    const ScreenTiles screen = CutScreenTiles(picture, TileReduce::Flips);
    EXPECT_EQ(screen.tiles.size(), 201u);
    ASSERT_EQ(screen.cells.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const MapEntry& e = screen.cells[i];
        ASSERT_LT(static_cast<size_t>(e.tile), screen.tiles.size());
        // The drawn flips are not compared, since a tile may be kept in another orientation than
        // the one it was generated in; what counts is that tile and flips together give back the
        // cell.
        EXPECT_EQ(MirroredTile(screen.tiles[static_cast<size_t>(e.tile)], e.hFlip, e.vFlip),
                  cells[i])
            << "cell " << i;
    }
}

TEST(ScreenTiles, PartsBeyondWholeCellsAndTheRowlessPathAgree) {
    // FakeBitmap has no rows in memory; DecodedBitmap has.
    const auto pixel = [](int x, int y) { return (x * 3 + y * 5 + x * y) % 256; };
    // 21 x 13 pixels hold 2 x 1 whole cells; the last 5 columns and 5 rows are dropped.
    const FakeBitmap fake(21, 13, 256, pixel);
    DecodedBitmap decoded;
    decoded.width = 21;
    decoded.height = 13;
    decoded.palette.resize(256);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x) decoded.pixels.push_back(static_cast<uint8_t>(pixel(x, y)));

    const ScreenTiles a = CutScreenTiles(fake, TileReduce::Tiles);
    const ScreenTiles b = CutScreenTiles(decoded, TileReduce::Tiles);
    EXPECT_EQ(a.columns, 2);
    EXPECT_EQ(a.rows, 1);
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.cells, b.cells);
    // The blank tile and two cells; the check must stop the test on failure because the next line
    // indexes the third tile.
    ASSERT_EQ(a.tiles.size(), 3u);
    // The last pixel of the second cell lies at x = 8 + 7 = 15, where the formula gives 45 + 35 +
    // 105 = 185.
    EXPECT_EQ(a.tiles[2][7 * 8 + 7], pixel(15, 7));
}

}  // namespace
}  // namespace tilvane
