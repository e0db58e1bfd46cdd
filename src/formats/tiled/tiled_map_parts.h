#pragma once

// What the XML and JSON readers of Tiled maps share: the checks of the
// map's frame, the layer choice and the decoding of the chosen layer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/tiled/tiled_layer_data.h"
#include "formats/tiled/tiled_map.h"

namespace tilvane::tiled {

// The map element's own fields.
struct MapFrame {
    std::string orientation;
    bool infinite = false;
    std::optional<long long> width;
    std::optional<long long> height;
    std::optional<long long> tileWidth;
    std::optional<long long> tileHeight;
};

// A tile layer found in the map; its data is decoded only once chosen.
struct LayerFound {
    std::string name;
    std::optional<long long> width;
    std::optional<long long> height;
    // Decodes the layer's cells, count of them; a fault text otherwise.
    std::function<TiledGids(size_t count)> decode;
};

// A decimal integer as a file writes it, sign allowed; nothing when it is not one.
std::optional<long long> ParseInteger(std::string_view text);

// The frame's fault: not orthogonal, infinite, tiles not 8 x 8, a size
// outside 1 to 128; fills width and height.
std::optional<std::string> CheckFrame(const MapFrame& frame, TiledMap& map);

// The checks of a tile set as declared, in the order given.
std::optional<TiledFault> CheckTileSets(const std::vector<TiledTileSet>& tileSets);

// Picks the layer (the only one, or the one named) and decodes its cells into map.
std::optional<std::string> TakeLayer(const std::vector<LayerFound>& layers,
                                     const std::string& wanted, TiledMap& map);

// The gba_bank property's value, or why it is not a bank.
std::optional<std::string> BankOf(std::string_view value, std::optional<int>& bank);
// A transparent colour key as Tiled writes it, RRGGBB with or without a
// leading '#', as 0xRRGGBB; or why it is not one.
std::optional<std::string> TransparentOf(std::string_view value, std::optional<uint32_t>& colour);
// The gba_colours property's value, or why it is not 16 or 256.
std::optional<std::string> ColoursOf(std::string_view value, std::optional<int>& colours);

// An external tile set file, XML or JSON, told by its first character.
std::optional<TiledFault> ReadTileSetFile(std::string_view bytes, const std::string& file,
                                          TiledTileSet& tileSet);

// Adds the tile set of one entry of a map: its first gid checked, then read
// inside the map by inside, or from the file source names beside the map.
std::optional<TiledFault> AddTileSet(
    std::vector<TiledTileSet>& tileSets, std::optional<long long> firstGid,
    const std::string& source, const std::string& path, const TiledFileSource& files,
    const std::function<std::optional<std::string>(TiledTileSet&)>& inside);
// The XML and the JSON reader of a map, and of a tile set file.
TiledMapRead ReadTmx(std::string_view bytes, const std::string& path, const std::string& layer,
                     const TiledFileSource& files);
TiledMapRead ReadTmj(std::string_view bytes, const std::string& path, const std::string& layer,
                     const TiledFileSource& files);
std::optional<std::string> ReadTsx(std::string_view bytes, const std::string& file,
                                   TiledTileSet& tileSet);
std::optional<std::string> ReadTsj(std::string_view bytes, const std::string& file,
                                   TiledTileSet& tileSet);

// The first character that is not white space, 0 when there is none.
char FirstCharacter(std::string_view bytes);

}  // namespace tilvane::tiled
