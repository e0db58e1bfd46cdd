/*
 * Cuts an indexed bitmap into sprites and copies its colours into a palette. The bitmap size
 * divided by the sprite size gives a grid, CellAreaOf turns a grid position into the part of the
 * bitmap it covers, and CutSpriteInto copies that part into a sprite. The functions share no
 * state; what they need comes in through the bitmap and the settings. Pixels and colours are taken
 * separately, and neither path checks ColourCountFitsMode, so that question is left to the caller.
 */
#include "core/bitmap_import.h"

#include <algorithm>
#include <climits>

namespace tilvane {

namespace {

// A partial sprite at the end is dropped: a length of 100 with sprites of 32 gives 3. A zero or
// negative sprite length gives 0 instead of a division by zero.
int WholeSprites(int length, int spriteLength) {
    return spriteLength > 0 ? length / spriteLength : 0;
}

// Keeps the low byte, so 256 becomes 0 rather than 255.
uint8_t Component(int value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// A bitmap position that may lie past the int range; such a one is outside the image.
int Position(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

ImportFigures ComputeImportFigures(const IndexedBitmap& bitmap, int spriteWidth, int spriteHeight) {
    ImportFigures figures;
    figures.paletteSize = bitmap.PaletteCount();
    figures.width = bitmap.BitmapWidth();
    figures.height = bitmap.BitmapHeight();
    figures.across = WholeSprites(figures.width, spriteWidth);
    figures.down = WholeSprites(figures.height, spriteHeight);
    // Multiplied as long long because the product of two int counts can exceed int; the total is
    // then capped at the int limits.
    const long long total = static_cast<long long>(figures.across) * figures.down;
    figures.total = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    return figures;
}

ImportGrid ImportGridFor(const IndexedBitmap& bitmap, const ImportSettings& settings) {
    // A single import is one cell even when the bitmap is smaller than the sprite; CellAreaOf then
    // trims what is read.
    if (!settings.importMultiple) return {1, 1};
    const ImportFigures figures =
        ComputeImportFigures(bitmap, settings.importSpriteWidth, settings.importSpriteHeight);
    return {std::max(figures.across, 0), std::max(figures.down, 0)};
}

bool ColourCountFitsMode(const IndexedBitmap& bitmap, bool sixteenColourMode) {
    return bitmap.PaletteCount() == (sixteenColourMode ? kBankSize : kPaletteSize);
}

// Pixels are stored row by row. A position outside the image reads as index 0.
int DecodedBitmap::BitmapPixel(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// Cells are spaced by the full sprite size, even above the block side. The area is cut at the
// bitmap's edge: a 20-pixel-wide bitmap with sprites of 32 gives column 0 a width of 20, and a
// cell wholly outside gets 0.
CellArea CellAreaOf(const IndexedBitmap& bitmap, const ImportSettings& settings, int col, int row) {
    CellArea area;
    area.left = static_cast<long long>(col) * settings.importSpriteWidth;
    area.top = static_cast<long long>(row) * settings.importSpriteHeight;
    // The sprite's block ends at 64: a larger size stores nothing more.
    const long long width = std::min(settings.importSpriteWidth, Sprite::kBlockSide);
    const long long height = std::min(settings.importSpriteHeight, Sprite::kBlockSide);
    if (area.left < 0 || area.top < 0) return area;
    area.width = static_cast<int>(std::clamp(bitmap.BitmapWidth() - area.left, 0LL, width));
    area.height = static_cast<int>(std::clamp(bitmap.BitmapHeight() - area.top, 0LL, height));
    return area;
}

void CutSpriteInto(Sprite& sprite, const IndexedBitmap& bitmap, const ImportSettings& settings,
                   bool sixteenColourMode, int col, int row) {
    sprite.SetColourMode(sixteenColourMode);
    sprite.SetSize(settings.importSpriteWidth, settings.importSpriteHeight);
    if (sixteenColourMode) sprite.SetBank(settings.intoPalette);
    const CellArea area = CellAreaOf(bitmap, settings, col, row);
    if (area.width == 0 || area.height == 0) return;
    // A non-null first row means whole rows can be copied. Adding area.left is within the row
    // because a non-empty area starts inside the bitmap.
    if (bitmap.Row(0) != nullptr) {
        for (int y = 0; y < area.height; ++y)
            sprite.SetRow(y, bitmap.Row(static_cast<int>(area.top) + y) + area.left, area.width);
        return;
    }
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            sprite.SetPixel(x, y,
                            bitmap.BitmapPixel(Position(area.left + x), Position(area.top + y)));
}

Sprite CutSprite(const IndexedBitmap& bitmap, const ImportSettings& settings,
                 bool sixteenColourMode, int col, int row) {
    Sprite sprite;
    CutSpriteInto(sprite, bitmap, settings, sixteenColourMode, col, row);
    return sprite;
}

std::vector<Sprite> CutSprites(const IndexedBitmap& bitmap, const ImportSettings& settings,
                               bool sixteenColourMode) {
    const ImportGrid grid = ImportGridFor(bitmap, settings);
    std::vector<Sprite> sprites;
    if (grid.Count() <= 0) return sprites;
    // Made in place: a sprite is over 4 KB, and a big sheet has many.
    sprites.resize(static_cast<size_t>(grid.Count()));
    // Sprites are numbered left to right, then down: with 3 across, column 1 of row 2 lands at
    // index 7.
    size_t next = 0;
    for (int row = 0; row < grid.down; ++row)
        for (int col = 0; col < grid.across; ++col)
            CutSpriteInto(sprites[next++], bitmap, settings, sixteenColourMode, col, row);
    return sprites;
}

void CopyBitmapPalette(const IndexedBitmap& bitmap, bool sixteenColourMode, int intoPalette,
                       Palette& palette) {
    const std::vector<BitmapColour> colours = bitmap.CopyPalette();
    const long long first = sixteenColourMode ? static_cast<long long>(kBankSize) * intoPalette : 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        const long long entry = first + static_cast<long long>(i);
        // Colours falling outside the palette are skipped, and entries the bitmap does not reach
        // keep their old colour. In sixteen-colour mode, more colours than a bank holds run on
        // into the next one.
        if (entry < 0 || entry >= kPaletteSize) continue;
        const BitmapColour& c = colours[i];
        palette[static_cast<size_t>(entry)] =
            FromScreenColour({Component(c.red), Component(c.green), Component(c.blue)});
    }
}

}  // namespace tilvane
