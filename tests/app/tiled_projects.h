#pragma once

// Sets and maps for the Tiled forms' tests: every tile different, banks and
// flips running through their values, so a tile, bank or flip taken from the
// wrong place shows.
#include <filesystem>
#include <string>

#include "core/map/map_size_table.h"
#include "core/sprite_set.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"
#include "support/temp_dir.h"

namespace tilvane::testing {

inline SpriteSet TiledTestTiles(int count, bool sixteen) {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    for (int t = 0; t < count; ++t) {
        Sprite s = set.MakeBlankSprite();
        std::string name = "t";  // appended: GCC 12 warns falsely of "t" + std::to_string(t)
        s.SetName(name.append(std::to_string(t)));
        if (sixteen) s.SetBank((t * 5 + 3) % 16);
        for (int i = 0; i < 64; ++i)
            s.SetPixel(i % 8, i / 8, (t * 7 + i * (t % 5 + 1)) % (sixteen ? 16 : 256));
        set.Append(s);
    }
    return set;
}

// A map of the table size, tiles spread over the set and, in a text map, all four flips.
inline MapFileContents TiledTestMap(bool rotateScale, int sizeIndex, int tileCount) {
    const MapSize size = MapSizeTable::SizeOf(rotateScale, sizeIndex);
    MapFileContents map;
    map.rotateScale = rotateScale;
    map.width = size.width;
    map.height = size.height;
    map.sizeIndex = sizeIndex;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            MapEntry e;
            e.tile = (x * 7 + y * 13 + x * y) % tileCount;
            if (!rotateScale) {
                e.hFlip = static_cast<uint8_t>((x + y) % 2);
                e.vFlip = static_cast<uint8_t>((x / 2 + y) % 2);
            }
            map.entries.push_back(e);
        }
    }
    map.cSource = {"", "level", "bg"};
    map.keyMappings.emplace();
    return map;
}

// A set and a map file in a fresh folder.
struct TiledProject {
    TempDir dir;
    std::string set = dir.File("tiles.tlx");
    std::string map = dir.File("level.tlm");

    TiledProject(const SpriteSet& tiles, const MapFileContents& contents) {
        WriteFileBytes(set, FormatSpriteSetFile(tiles, {"", "tiles", "tiles"}));
        WriteFileBytes(map, FormatMapFile(contents));
    }
};

}  // namespace tilvane::testing
