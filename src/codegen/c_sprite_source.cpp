/*
 * Describes sprites for the C output, either from a Sprite or straight from the cells of a bitmap.
 * Both ways point at existing pixels through a pointer and a row stride, so the pixels must
 * outlive the CSprite.
 */
#include "codegen/c_sprite_source.h"

#include <algorithm>
#include <climits>

namespace tilvane {

CSprite CSpriteOf(const Sprite& sprite) {
    CSprite c;
    c.width = sprite.GetWidth();
    c.height = sprite.GetHeight();
    c.bank = sprite.GetBank();
    c.sixteenColours = sprite.Is16Colour();
    c.name = sprite.GetName();
    c.pixels = sprite.Block().data();
    c.stride = Sprite::kBlockSide;
    c.validWidth = c.width;
    c.validHeight = c.height;
    return c;
}

BitmapCellsCSource::BitmapCellsCSource(const DecodedBitmap& bitmap, const ImportSettings& settings,
                                       bool sixteenColourMode)
    : bitmap(bitmap), settings(settings), sixteen(sixteenColourMode) {
    palette = MakeInitialPalette();
    if (settings.importPalette)
        CopyBitmapPalette(bitmap, sixteenColourMode, settings.intoPalette, palette);
    grid = ImportGridFor(bitmap, settings);
    count = static_cast<int>(std::clamp<long long>(grid.Count(), 0, INT_MAX));
    // Every cell's figures are those of the sprite CutSprite makes of an
    // empty cell: the import size, the bank in 16-colour mode only.
    figures = CSpriteOf(CutSprite(DecodedBitmap(), settings, sixteenColourMode, 0, 0));
    // The temporary sprite is already gone, so its name and pixel pointer must not be kept.
    figures.name = {};
    figures.pixels = nullptr;
}

CSprite BitmapCellsCSource::At(int i) const {
    CSprite c = figures;
    // Cells run row by row: with 3 across, i = 7 is column 1, row 2. A cell with an empty area
    // keeps null pixels, so the valid size must be checked before reading them.
    const CellArea area = CellAreaOf(bitmap, settings, i % grid.across, i / grid.across);
    c.validWidth = area.width;
    c.validHeight = area.height;
    if (area.width > 0 && area.height > 0) {
        c.pixels = bitmap.Row(static_cast<int>(area.top)) + area.left;
        c.stride = static_cast<size_t>(bitmap.width);
    }
    return c;
}

}  // namespace tilvane
