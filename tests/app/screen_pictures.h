#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/map/screen_tiles.h"

namespace tilvane::testing {

// A picture of count random tiles of the depth (none of them blank), each
// cell one of them mirrored at random; cells where blank(column, row) holds
// are left 0. The first cells take every tile in its four orientations, one
// after another.
inline std::function<int(int, int)> RandomTiles(
    int count, int colours, uint32_t seed, int columns,
    std::function<bool(int, int)> blank = [](int, int) { return false; }) {
    std::mt19937 random(seed);
    std::vector<TilePixels> tiles(static_cast<size_t>(count));
    for (TilePixels& tile : tiles) {
        for (uint8_t& p : tile) p = static_cast<uint8_t>(random() % static_cast<uint32_t>(colours));
        tile[0] = 1;
    }
    auto cells = std::make_shared<std::vector<TilePixels>>();
    for (int i = 0; i < columns * 128; ++i) {
        if (i < 4 * count) {
            const TilePixels& tile = tiles[static_cast<size_t>(i / 4)];
            cells->push_back(MirroredTile(tile, i % 2 == 1, i % 4 >= 2));
            continue;
        }
        const TilePixels& tile = tiles[random() % static_cast<uint32_t>(count)];
        cells->push_back(MirroredTile(tile, random() % 2 == 1, random() % 2 == 1));
    }
    return [cells, columns, blank](int x, int y) {
        if (blank(x / 8, y / 8)) return 0;
        const TilePixels& tile = (*cells)[static_cast<size_t>(x / 8 + y / 8 * columns)];
        return static_cast<int>(tile[static_cast<size_t>(y % 8 * 8 + x % 8)]);
    };
}

}  // namespace tilvane::testing
