#pragma once

#include <optional>
#include <string_view>

namespace tilvane {

// One of the twelve GBA object sizes. shape1 is the object shape (0 square,
// 1 wide, 2 tall), shape2 the size code within it.
struct SpriteShape {
    std::string_view label;
    int width;
    int height;
    int shape1;
    int shape2;
};

constexpr int kShapeCount = 12;

// The table row; the same order as the "Sprite Size" lists. index must be 0-11.
const SpriteShape& ShapeAt(int index);
// The first row with that width and height, or none.
std::optional<int> FindShape(int width, int height);

}  // namespace tilvane
