/*
 * Looks up a map's size in cells and its label from one constant table, in which a row index
 * serves both map kinds.
 */
#include "core/map/map_size_table.h"

#include <algorithm>

namespace tilvane {

namespace {

struct Row {
    MapSize text;
    const char* textLabel;
    MapSize rotateScale;
    const char* rotateScaleLabel;
};

// Labels are the cell counts times 8: text row 2 is 32 x 64 cells, hence "256x512".
constexpr Row kRows[MapSizeTable::kSizeCount] = {
    {{32, 32}, "256x256", {16, 16}, "128x128"},
    {{64, 32}, "512x256", {32, 32}, "256x256"},
    {{32, 64}, "256x512", {64, 64}, "512x512"},
    {{64, 64}, "512x512", {128, 128}, "1024x1024"},
};

const Row& RowAt(int sizeIndex) {
    // Both lookups pass through this clamp, so index 7 reads row 3, not past the array.
    return kRows[std::clamp(sizeIndex, 0, MapSizeTable::kSizeCount - 1)];
}

}  // namespace

MapSize MapSizeTable::SizeOf(bool rotateScale, int sizeIndex) {
    const Row& row = RowAt(sizeIndex);
    return rotateScale ? row.rotateScale : row.text;
}

const char* MapSizeTable::Label(bool rotateScale, int sizeIndex) {
    const Row& row = RowAt(sizeIndex);
    return rotateScale ? row.rotateScaleLabel : row.textLabel;
}

}  // namespace tilvane
