#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/bitmap_import.h"
#include "core/map/map_entry.h"

namespace tilvane {

// How the cells of a picture cut into tiles are merged.
enum class TileReduce {
    None,   // every cell a tile of its own
    Tiles,  // equal cells share one tile
    Flips,  // also a cell that is a kept tile mirrored, with the flips in its entry
};

// The palette indexes of one 8 x 8 tile, row by row.
using TilePixels = std::array<uint8_t, 64>;

// A picture as tiles and the map entries that put it back together.
struct ScreenTiles {
    static constexpr int kSide = 8;

    // The picture's size in whole cells.
    int columns = 0;
    int rows = 0;
    // Tile 0 is all zero, the blank map cell; the others follow in the order
    // their cells come in row order. With TileReduce::None the tile of cell
    // i (row by row) is tile i + 1.
    std::vector<TilePixels> tiles;
    // columns x rows entries, row by row.
    std::vector<MapEntry> cells;
};

// The tile mirrored left-right, top-bottom, or both.
TilePixels MirroredTile(const TilePixels& tile, bool horizontal, bool vertical);

struct TileHash {
    size_t operator()(const TilePixels& tile) const;
};

// Adds the cells of a screen one by one to its tiles and cells, merging them as
// reduce says: each cell is looked up once in a hash of the kept tiles (with
// Flips, of each kept tile's three mirrors too).
class ScreenTileMerger {
  public:
    // screen's tiles and cells start empty; tile 0 becomes the blank tile.
    ScreenTileMerger(ScreenTiles& screen, TileReduce reduce, size_t cellCount);
    void Add(const TilePixels& cell);

  private:
    ScreenTiles& screen;
    TileReduce reduce;
    // Each kept tile, and with Flips its mirrors, as the entry that shows it.
    std::unordered_map<TilePixels, MapEntry, TileHash> kept;
};

// Cuts the picture into its whole 8 x 8 cells in row order and merges them
// as reduce says: each cell is looked up once in a hash of the kept tiles
// (with Flips, of each kept tile's three mirrors too), so the time grows
// with the number of cells only.
ScreenTiles CutScreenTiles(const IndexedBitmap& picture, TileReduce reduce);

}  // namespace tilvane
