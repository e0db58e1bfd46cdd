/*
 * Edits a tile map held as one row-by-row vector, so each whole-map operation works on stretches
 * of it and relies on its length being width x height. Resize sets a new size and rebuilds the
 * undo copy to match. The other edits change only the current entries, so a caller that wants one
 * undoable calls SaveUndo first.
 */
#include "core/map/tile_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tilvane {

namespace {

// In C++ the remainder of a negative value is not positive, hence the added size: -3 with size 8
// gives -3, then 5. size must be above 0.
int WrapIndex(int value, int size) { return ((value % size) + size) % size; }

}  // namespace

// The undo copy starts as blank as the map, so an Undo before the first
// resize keeps both the size of the map.
TileMap::TileMap() : entries(64), undoEntries(64) {}

void TileMap::SetEntry(int x, int y, const MapEntry& entry) {
    if (InBounds(x, y)) entries[Cell(x, y)] = entry;
}

void TileMap::Resize(int newWidth, int newHeight, bool keep) {
    std::vector<MapEntry> old;
    old.swap(entries);
    // Cell uses the new width by the time the old entries are read back, so their own row length
    // is kept here.
    const int oldWidth = width;
    const int oldHeight = height;

    width = std::clamp(newWidth, 1, kMaxSide);
    height = std::clamp(newHeight, 1, kMaxSide);
    const auto cells = static_cast<size_t>(width * height);
    entries.assign(cells, MapEntry{});
    undoEntries.assign(cells, MapEntry{});

    if (keep) {
        for (int y = 0; y < std::min(oldHeight, height); ++y)
            for (int x = 0; x < std::min(oldWidth, width); ++x)
                entries[Cell(x, y)] = old[static_cast<size_t>(x + y * oldWidth)];
    }
    SaveUndo();
}

void TileMap::FillWith(const MapEntry& entry) { std::fill(entries.begin(), entries.end(), entry); }

void TileMap::ScrollMap(int dx, int dy) {
    // Rotating each row and then the rows moves every entry in place.
    const int shiftX = WrapIndex(dx, width);
    const int shiftY = WrapIndex(dy, height);
    const auto rowLength = static_cast<std::ptrdiff_t>(width);
    if (shiftX != 0) {
        for (int y = 0; y < height; ++y) {
            const auto row = entries.begin() + y * rowLength;
            // The last shiftX entries come to the front: with width 8 and dx 1, x = 7 moves to x =
            // 0.
            std::rotate(row, row + (rowLength - shiftX), row + rowLength);
        }
    }
    if (shiftY != 0)
        std::rotate(entries.begin(), entries.end() - shiftY * rowLength, entries.end());
}

void TileMap::FlipMap(bool horizontal, bool invertTileFlips) {
    if (invertTileFlips) {
        for (MapEntry& e : entries) {
            uint8_t& flip = horizontal ? e.hFlip : e.vFlip;
            flip = flip == 0 ? 1 : 0;
        }
    }
    if (horizontal) {
        for (int y = 0; y < height; ++y)
            std::reverse(entries.begin() + y * width, entries.begin() + (y + 1) * width);
    } else {
        // Going past half the height would swap rows back; with height 5, row 2 stays put.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(entries.begin() + y * width, entries.begin() + (y + 1) * width,
                             entries.begin() + (height - 1 - y) * width);
    }
}

void TileMap::SetRotateScale(bool on) {
    isRotateScale = on;
    if (!on) return;
    // The mask equals modulo 256 as that is a power of two: tile 300 becomes 44.
    for (MapEntry& e : entries) e = {e.tile & (kRotateScaleTiles - 1), 0, 0};
}

void TileMap::SetTileCount(int count) {
    tileCount = count;
    for (MapEntry& e : entries) {
        if (static_cast<uint32_t>(e.tile) >= static_cast<uint32_t>(count)) e.tile = count - 1;
    }
}

}  // namespace tilvane
