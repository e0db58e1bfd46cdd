#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/sprite_set.h"
#include "formats/map_file.h"
#include "formats/tiled/tiled_image.h"
#include "formats/tiled/tiled_map.h"

namespace tilvane {

// A text map entry addresses 1024 tiles, a rotate/scale map entry 256.
inline constexpr int kTiledTextMapTiles = 1024;
inline constexpr int kTiledRotateScaleTiles = 256;
// The tile set images of one map decode to at most this many pixels
// together; 1024 tiles take 65536.
inline constexpr long long kMaxTiledImagePixels = 1LL << 24;

// How a Tiled map becomes a GBA map; unset values take the map's own.
struct TiledImportOptions {
    std::optional<int> colours;      // 16 or 256; else gba_colours, else the first image's
    std::optional<int> intoPalette;  // the bank no pixel and no gba_bank tells
    bool rotateScale = false;
};

// Decodes a tile set's image: ReadTiledImage, or ReadIndexedImage for
// indexed images only. transparent is the tile set's key, for a loader that
// decodes to colours to make transparent before they lose their low bits.
using TiledImageLoader = std::function<TiledImage(const std::string& path,
                                                  const std::optional<BitmapColour>& transparent)>;

// The GBA set and map a Tiled map gives, or why it gives none.
struct TiledImport {
    SpriteSet set;            // 8 x 8 tiles tile0, tile1, ... with the images' palette
    MapFileContents map;      // the table size that holds the layer, at its top left
    bool blankAdded = false;  // tile 0 is a blank tile put before the tile sets' tiles
    std::optional<TiledFault> failure;
};

// The tiles of the tile sets in order (first tile set first, then tile id),
// so that gid firstgid of the first tile set is tile 0; an empty cell is tile
// 0 too, and when that tile is not blank and the GBA map has empty cells
// (cells of gid 0, or beyond the layer) a blank tile goes first. In 16-colour
// mode an 8-bit image tells each tile's bank by its indexes (bank x 16 +
// colour); a 16-colour image takes the tile set's gba_bank, else
// options.intoPalette. A tile set's transparent colour is colour 0 wherever
// it shows: the palette entries of exactly that colour in an indexed image
// (which then tell no bank), the pixels of it in a true-colour one. A
// true-colour image's colours go into the palette entries no indexed image
// takes (in 256-colour mode, sharing the entries of the same colour); in
// 16-colour mode its tiles go into its gba_bank, else are packed into the
// fewest banks from options.intoPalette on that no indexed image's tiles and
// no gba_bank take. Flips become the entries' flips; anti-diagonal flips,
// which the GBA cannot show, refuse the map, as do gids of no tile set, tiles
// whose colours span two banks and colours that do not fit.
TiledImport ImportTiledMap(const TiledMap& map, const TiledImportOptions& options,
                           const TiledImageLoader& load);

}  // namespace tilvane
