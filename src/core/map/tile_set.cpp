/*
 * Checks that a sprite set can serve as map tiles and draws each sprite through its palette into a
 * tile image. BuildTileSet does not repeat the size check, so AllSpritesAreTiles must come first.
 * An empty set passes and gives no tiles.
 */
#include "core/map/tile_set.h"

#include <algorithm>
#include <span>

namespace tilvane {

bool AllSpritesAreTiles(const SpriteSet& set) {
    for (int i = 0; i < set.Count(); ++i) {
        const Sprite& s = set.At(i);
        if (s.GetWidth() != TileSet::kTileSide || s.GetHeight() != TileSet::kTileSide) return false;
    }
    return true;
}

Message TileSizeMessage() {
    return ErrorMessage("All sprites must be 8x8 when used for a tile map");
}

TileSet BuildTileSet(const SpriteSet& set) {
    TileSet tiles;
    tiles.is16Colour = set.is16Colour == 1;
    const std::span<const PaletteEntry> palette(set.palette);
    tiles.tileImages.reserve(static_cast<size_t>(set.Count()));
    tiles.tileSprites.reserve(static_cast<size_t>(set.Count()));
    for (int i = 0; i < set.Count(); ++i) {
        const Sprite& sprite = set.At(i);
        std::span<const PaletteEntry> entries = palette;
        if (tiles.is16Colour) {
            // A bank past the palette gives no entries, so its pixels show black.
            const auto first = std::min(
                static_cast<size_t>(std::max(sprite.GetBank(), 0)) * kBankSize, palette.size());
            // Both start and length are held within the palette, as subspan needs; bank 2 starts
            // at entry 32.
            entries = palette.subspan(first, std::min<size_t>(kBankSize, palette.size() - first));
        }
        const std::vector<ScreenColour> image = sprite.MakeImage(entries);
        TileSet::TileImage& tile = tiles.tileImages.emplace_back();
        // The shorter length limits the copy, so it stays inside both the image and the 64-pixel
        // tile.
        std::copy_n(image.begin(), std::min(image.size(), tile.size()), tile.begin());
        tiles.tileSprites.push_back(sprite);
    }
    return tiles;
}

}  // namespace tilvane
