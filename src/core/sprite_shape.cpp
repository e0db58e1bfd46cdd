/*
 * Looks up the object sizes by list index or by width and height.
 */
#include "core/sprite_shape.h"

#include <array>

namespace tilvane {

namespace {

// A row's place is shape1 x 4 + shape2: 32x64 has 2 and 3 and stands at 11. FindShape returns this
// place, so the order must stay.
constexpr std::array<SpriteShape, kShapeCount> kShapes{{
    {"8x8", 8, 8, 0, 0},
    {"16x16", 16, 16, 0, 1},
    {"32x32", 32, 32, 0, 2},
    {"64x64", 64, 64, 0, 3},
    {"16x8", 16, 8, 1, 0},
    {"32x8", 32, 8, 1, 1},
    {"32x16", 32, 16, 1, 2},
    {"64x32", 64, 32, 1, 3},
    {"8x16", 8, 16, 2, 0},
    {"8x32", 8, 32, 2, 1},
    {"16x32", 16, 32, 2, 2},
    {"32x64", 32, 64, 2, 3},
}};

}  // namespace

const SpriteShape& ShapeAt(int index) {
    // Callers pass list indexes; a stray one must not read past the table.
    if (index < 0 || index >= kShapeCount) index = 0;
    return kShapes[static_cast<size_t>(index)];
}

// For 32 by 16 this is 6; 24 by 24 has no row.
std::optional<int> FindShape(int width, int height) {
    for (int i = 0; i < kShapeCount; ++i) {
        if (kShapes[i].width == width && kShapes[i].height == height) return i;
    }
    return std::nullopt;
}

}  // namespace tilvane
