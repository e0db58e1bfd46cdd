#pragma once

namespace tilvane {

struct MapSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const MapSize&, const MapSize&) = default;
};

// The four sizes each kind of GBA map can have, in tiles. The row number is
// the size index of the "Map Size" list, the map file and the C header.
class MapSizeTable {
public:
    static constexpr int kSizeCount = 4;

    // An index outside 0-3 takes the nearest row.
    static MapSize SizeOf(bool rotateScale, int sizeIndex);
    // The size in pixels, width first: "256x512".
    static const char* Label(bool rotateScale, int sizeIndex);
};

}  // namespace tilvane
