/*
 * Cuts a picture into square tiles and builds a tile list plus one map entry per cell, row by row.
 * CutScreenTiles copies each cell's pixels and hands them to the merger, which, when reducing,
 * looks them up among the tiles kept so far and reuses the stored entry on a match. Otherwise it
 * appends the tile under the next number. Tile 0 is all zeros in every mode.
 */
#include "core/map/screen_tiles.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tilvane {

namespace {

constexpr int kSide = ScreenTiles::kSide;

TilePixels CellPixels(const IndexedBitmap& picture, int column, int row) {
    TilePixels tile{};
    const int left = column * kSide;
    const int top = row * kSide;
    for (int y = 0; y < kSide; ++y) {
        uint8_t* out = tile.data() + y * kSide;
        // Without a direct pointer to the row, the pixels are fetched one at a time below.
        if (const uint8_t* line = picture.Row(top + y)) {
            std::copy_n(line + left, kSide, out);
            continue;
        }
        for (int x = 0; x < kSide; ++x)
            out[x] = static_cast<uint8_t>(picture.BitmapPixel(left + x, top + y));
    }
    return tile;
}

}  // namespace

size_t TileHash::operator()(const TilePixels& tile) const {
    uint64_t hash = 0x9E3779B97F4A7C15u;
    // Eight bytes are read per step, so the tile's size must be a multiple of 8.
    for (size_t i = 0; i < tile.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, tile.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
    }
    return static_cast<size_t>(hash);
}

// The merger writes into the caller's screen by reference, so the screen must outlive it.
ScreenTileMerger::ScreenTileMerger(ScreenTiles& screen, TileReduce reduce, size_t cellCount)
    : screen(screen), reduce(reduce) {
    screen.cells.reserve(cellCount);
    // The extra place is for the blank tile; without reduction each cell adds one more.
    screen.tiles.reserve(reduce == TileReduce::None ? cellCount + 1 : 256);
    screen.tiles.push_back(TilePixels{});
    if (reduce != TileReduce::None) {
        kept.reserve(reduce == TileReduce::Flips ? 1024 : 256);
        // Seeding the lookup sends blank cells to tile 0 without flips.
        kept.emplace(screen.tiles.front(), MapEntry{});
    }
}

void ScreenTileMerger::Add(const TilePixels& tile) {
    if (reduce != TileReduce::None) {
        if (const auto found = kept.find(tile); found != kept.end()) {
            screen.cells.push_back(found->second);
            return;
        }
    }
    // Taken before the push at the end, the current count is the new tile's index.
    const auto number = static_cast<int32_t>(screen.tiles.size());
    screen.cells.push_back(MapEntry{number, 0, 0});
    if (reduce != TileReduce::None) {
        kept.emplace(tile, MapEntry{number, 0, 0});
        // Mirroring twice restores a tile, so a later cell equal to a mirror is shown by this tile
        // with the same flips. For a tile symmetric left to right, the double mirror equals the
        // vertical one, and try_emplace keeps the earlier entry (0, 1).
        if (reduce == TileReduce::Flips) {
            // A mirror equal to the tile itself keeps the entry without flips.
            kept.try_emplace(MirroredTile(tile, true, false), MapEntry{number, 1, 0});
            kept.try_emplace(MirroredTile(tile, false, true), MapEntry{number, 0, 1});
            kept.try_emplace(MirroredTile(tile, true, true), MapEntry{number, 1, 1});
        }
    }
    screen.tiles.push_back(tile);
}

TilePixels MirroredTile(const TilePixels& tile, bool horizontal, bool vertical) {
    TilePixels mirrored{};
    for (int y = 0; y < kSide; ++y) {
        const int fromY = vertical ? kSide - 1 - y : y;
        for (int x = 0; x < kSide; ++x) {
            const int fromX = horizontal ? kSide - 1 - x : x;
            mirrored[static_cast<size_t>(y * kSide + x)] =
                tile[static_cast<size_t>(fromY * kSide + fromX)];
        }
    }
    return mirrored;
}

ScreenTiles CutScreenTiles(const IndexedBitmap& picture, TileReduce reduce) {
    ScreenTiles screen;
    // Division drops a partial column or row at the edge, and a negative size counts as none.
    screen.columns = std::max(picture.BitmapWidth(), 0) / kSide;
    screen.rows = std::max(picture.BitmapHeight(), 0) / kSide;
    const size_t cellCount = static_cast<size_t>(screen.columns) * static_cast<size_t>(screen.rows);
    ScreenTileMerger merger(screen, reduce, cellCount);
    for (int row = 0; row < screen.rows; ++row)
        for (int column = 0; column < screen.columns; ++column)
            merger.Add(CellPixels(picture, column, row));
    return screen;
}

}  // namespace tilvane
