#pragma once

#include <cstddef>
#include <vector>

#include "core/map/map_entry.h"

namespace tilvane {

// A GBA background map being edited: width x height entries row by row
// (cell (x, y) is element x + y x width), its kind, the number of tiles in
// the tile set it draws from, and one undo copy of the same size.
class TileMap {
public:
    static constexpr int kMaxSide = 128;
    // A rotate/scale map holds 8-bit tile numbers.
    static constexpr int kRotateScaleTiles = 256;

    // An 8 x 8 text map of blank entries and no tile set.
    TileMap();

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsRotateScale() const { return isRotateScale; }
    int TileCount() const { return tileCount; }
    const std::vector<MapEntry>& Entries() const { return entries; }
    const std::vector<MapEntry>& UndoEntries() const { return undoEntries; }

    bool InBounds(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // The cell must be inside the map.
    const MapEntry& EntryAt(int x, int y) const { return entries[Cell(x, y)]; }
    // Cells outside the map are ignored.
    void SetEntry(int x, int y, const MapEntry& entry);

    // Every entry becomes blank at the new size (each side held within 1 to
    // 128); with keep the old map comes back anchored top-left. The undo copy
    // is then the resized map.
    void Resize(int newWidth, int newHeight, bool keep);
    void SaveUndo() { undoEntries = entries; }
    // Exchanges the map and its undo copy, so a second Undo redoes.
    void Undo() { entries.swap(undoEntries); }
    // No undo copy is taken.
    void FillWith(const MapEntry& entry);

    // Wrap-around move of every entry by (dx, dy); no undo copy.
    void ScrollMap(int dx, int dy);
    // Mirrors the map left-right or top-bottom, first inverting that flip of
    // every entry when asked; no undo copy.
    void FlipMap(bool horizontal, bool invertTileFlips);
    // Turning it on reduces every tile modulo 256 and clears every flip;
    // turning it off changes no entry. The undo copy is left alone.
    void SetRotateScale(bool on);
    // Every tile not below count (compared unsigned, so negatives too)
    // becomes count - 1; flips and the undo copy are left alone.
    void SetTileCount(int count);

private:
    size_t Cell(int x, int y) const { return static_cast<size_t>(x + y * width); }

    int width = 8;
    int height = 8;
    bool isRotateScale = false;
    std::vector<MapEntry> entries;
    std::vector<MapEntry> undoEntries;
    int tileCount = 0;
};

}  // namespace tilvane
