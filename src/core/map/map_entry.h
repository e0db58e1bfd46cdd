#pragma once

#include <cstdint>

namespace tilvane {

// One cell of a map: a 0-based tile of the tile set and whether it is shown
// mirrored. The blank entry is tile 0 without flips.
struct MapEntry {
    int32_t tile = 0;
    uint8_t hFlip = 0;
    uint8_t vFlip = 0;

    friend bool operator==(const MapEntry&, const MapEntry&) = default;
};

}  // namespace tilvane
