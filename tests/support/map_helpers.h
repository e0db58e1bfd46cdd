#pragma once

#include <set>
#include <utility>
#include <vector>

#include "core/map/map_edit_buffer.h"

namespace tilvane::testing {

using MapCells = std::set<std::pair<int, int>>;

// Counts what the map engine asks of its canvas.
struct CountingMapObserver : MapEditBufferObserver {
    int cells = 0;
    int full = 0;
    std::vector<Message> messages;
    void RepaintCells() override { ++cells; }
    void RepaintAll() override { ++full; }
    void ShowMessage(const Message& m) override { messages.push_back(m); }
};

// An engine with a blank text map of the given size and tile count.
inline MapEditBuffer MakeEngine(int width = 32, int height = 32, int tileCount = 16) {
    MapEditBuffer engine;
    engine.SetTileCount(tileCount);
    engine.ResizeMap(width, height, false);
    return engine;
}

// The cells whose shown entry has the tile.
inline MapCells ShownCells(const MapEditBuffer& e, int tile) {
    MapCells cells;
    for (int y = 0; y < e.Map().Height(); ++y)
        for (int x = 0; x < e.Map().Width(); ++x)
            if (e.DisplayedEntry(x, y).tile == tile) cells.insert({x, y});
    return cells;
}

// The cells of the map itself whose entry has the tile.
inline MapCells MapCellsWith(const MapEditBuffer& e, int tile) {
    MapCells cells;
    for (int y = 0; y < e.Map().Height(); ++y)
        for (int x = 0; x < e.Map().Width(); ++x)
            if (e.Map().EntryAt(x, y).tile == tile) cells.insert({x, y});
    return cells;
}

// Presses, drags with the left button held and lets go with a movement.
inline void MapDrag(MapEditBuffer& e, int x0, int y0, int x1, int y1) {
    e.PressAt(x0, y0);
    e.PointerMoved(x1, y1, true, false);
    e.PointerMoved(x1, y1, false, false);
}

}  // namespace tilvane::testing
