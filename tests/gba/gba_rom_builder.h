#pragma once

#include <string>
#include <vector>

#include "core/sprite_set.h"
#include "gba/gba_runner.h"

namespace tilvane::testing {

struct ScreenPlace {
    int x, y;
};

// Places sprites in reading order on shelves across the 240-pixel screen,
// two pixels apart.
std::vector<ScreenPlace> ShelfLayout(const SpriteSet& set);

// Writes the set's C with the editor's writer into folder, compiles it with
// the display program into a ROM, runs it and returns the frame.
std::optional<GbaFrame> ShowOnGba(const SpriteSet& set, const std::vector<ScreenPlace>& places,
                                  GbaColour backdrop, const std::string& folder, std::string& error);

}  // namespace tilvane::testing
