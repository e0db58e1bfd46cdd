#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane {

// One tile set of a Tiled map as its file declares it; nothing of its image is read yet.
struct TiledTileSet {
    uint32_t firstGid = 1;
    std::string name;
    std::string file;  // the file that declares it: the map, or its .tsx/.tsj
    int tileWidth = 0;
    int tileHeight = 0;
    int margin = 0;
    int spacing = 0;
    std::optional<int> tileCount;
    std::optional<int> columns;
    // The image's path as written, and the one to open (beside the declaring
    // file when relative); empty when the tile set has no single image.
    std::string imageSource;
    std::string imagePath;
    std::optional<int> gbaBank;  // the property gba_bank, 0 to 15
    // The image's colour Tiled draws transparent, 0xRRGGBB.
    std::optional<uint32_t> transparent;
};

// The one tile layer of a Tiled map that is to become a GBA map.
struct TiledMap {
    std::string file;  // the map's own path
    int width = 0;     // in cells
    int height = 0;
    std::vector<TiledTileSet> tileSets;  // in file order, firstGid ascending
    std::string layerName;
    std::vector<uint32_t> gids;     // width x height, row by row, flags included
    std::optional<int> gbaColours;  // the map property gba_colours: 16 or 256
};

// Where a Tiled map's own errors point: the file and what is wrong.
struct TiledFault {
    std::string file;
    std::string text;
};

struct TiledMapRead {
    std::optional<TiledMap> map;
    TiledFault failure;  // when there is no map
};

// The bytes of a file a map refers to (an external tile set), or a fault
// naming it. Tests and the fuzzers serve files from memory.
struct TiledFileBytes {
    std::optional<std::string> bytes;
    std::string failure;  // when there are no bytes: why
};
using TiledFileSource = std::function<TiledFileBytes(const std::string& path)>;

// Files larger than this are refused unread; a 128 x 128 layer of CSV with
// a tile set of many tiles takes well under 1 MB.
inline constexpr size_t kMaxTiledFileBytes = size_t{4} << 20;
// The largest GBA map has 128 x 128 cells; larger layers are refused before
// their data is read.
inline constexpr int kMaxTiledSide = 128;
// Far beyond a GBA map's tiles; only keeps a hostile map from declaring many.
inline constexpr size_t kMaxTiledTileSets = 256;
// Group layers nest; deeper groups are refused rather than followed.
inline constexpr int kMaxTiledGroupDepth = 32;

// The gid flags of a cell.
inline constexpr uint32_t kTiledFlipH = 0x80000000u;
inline constexpr uint32_t kTiledFlipV = 0x40000000u;
inline constexpr uint32_t kTiledFlipD = 0x20000000u;
inline constexpr uint32_t kTiledRotateHex = 0x10000000u;
inline constexpr uint32_t kTiledFlags = kTiledFlipH | kTiledFlipV | kTiledFlipD | kTiledRotateHex;

// Reads an orthogonal, finite Tiled map of XML (.tmx) or JSON (.tmj), told
// by its first character, with its external tile sets read through files
// (paths beside path when relative). layer names the tile layer to take
// when the map has several; empty takes the only one.
TiledMapRead ReadTiledMap(std::string_view bytes, const std::string& path, const std::string& layer,
                          const TiledFileSource& files);

// Files read from the disk, up to kMaxTiledFileBytes.
TiledFileBytes ReadTiledFileFromDisk(const std::string& path);

// A path named in file: beside it when relative, as it stands when absolute.
std::string PathBeside(const std::string& file, const std::string& name);

}  // namespace tilvane
