#pragma once

#include <array>
#include <vector>

#include "core/colour.h"
#include "core/message.h"
#include "core/sprite.h"
#include "core/sprite_set.h"

namespace tilvane {

// The tiles of the map editor, made afresh from the sprite set at each
// opening: tile t is the sprite at position t, and every sprite is 8 x 8.
struct TileSet {
    static constexpr int kTileSide = 8;
    // A tile as the screen shows it, row by row.
    using TileImage = std::array<ScreenColour, kTileSide * kTileSide>;

    std::vector<TileImage> tileImages;
    // The sprites as they were at the opening; the map C output takes each
    // tile's palette bank from here.
    std::vector<Sprite> tileSprites;
    bool is16Colour = false;

    int Count() const { return static_cast<int>(tileImages.size()); }
};

// False when any sprite of the set is not 8 x 8, so the set cannot serve as
// a tile set.
bool AllSpritesAreTiles(const SpriteSet& set);

// What the user is told when AllSpritesAreTiles fails.
Message TileSizeMessage();

// Each sprite drawn in the palette its pixels index (its bank's 16 entries
// in 16-colour mode, all 256 otherwise), and a copy of every sprite. The set
// must pass AllSpritesAreTiles.
TileSet BuildTileSet(const SpriteSet& set);

}  // namespace tilvane
