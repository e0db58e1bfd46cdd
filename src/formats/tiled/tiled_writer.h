#pragma once

#include <string>
#include <vector>

#include "core/map/map_entry.h"
#include "core/sprite_set.h"

namespace tilvane {

// Tiles per row of the tile set image that a Tiled map is written with.
inline constexpr int kTiledSheetColumns = 16;

// A GBA map as a Tiled map shows it: one tile set of every tile of the set,
// in order (tile t is gid t + 1, so no cell is empty), drawn from one image.
struct TiledMapOut {
    int width = 0;  // in cells
    int height = 0;
    std::vector<MapEntry> entries;  // width x height, row by row; no flips in a rotate/scale map
    const SpriteSet* set = nullptr;
    std::string tileSetName;
    std::string imageSource;  // the image's path as the map names it
};

// The .tmx text: an orthogonal map of 8 x 8 tiles, the tile set inside it,
// one tile layer "map" of CSV data with the flips as gid flags, and the map
// property gba_colours (16 or 256) that the import reads back.
std::string FormatTmx(const TiledMapOut& map);
// The same as a .tmj.
std::string FormatTmj(const TiledMapOut& map);

// The tile set image: an 8-bit indexed PNG with the set's 256 colours, the
// tiles 16 to a row in set order; a 16-colour tile's pixel is written as
// bank x 16 + colour, so it shows in its bank's colours and tells its bank.
// Empty when the PNG cannot be made.
std::string FormatTileSheetPng(const SpriteSet& set);

}  // namespace tilvane
