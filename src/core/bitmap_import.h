#pragma once

#include <cstdint>
#include <vector>

#include "core/colour.h"
#include "core/sprite.h"

namespace tilvane {

// One colour of a bitmap's palette, 0 to 255 per component.
struct BitmapColour {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const BitmapColour&, const BitmapColour&) = default;
};

// A palette-indexed image as the import sees it, row 0 at the top.
class IndexedBitmap {
  public:
    virtual ~IndexedBitmap() = default;

    // Entries of the palette: 16 or 256 once a bitmap is held, 0 before.
    virtual int PaletteCount() const = 0;
    virtual int BitmapWidth() const = 0;
    virtual int BitmapHeight() const = 0;
    // The palette index at (x, y); 0 for any position outside the image.
    virtual int BitmapPixel(int x, int y) const = 0;
    virtual std::vector<BitmapColour> CopyPalette() const = 0;
    // Row y's BitmapWidth indexes when the bitmap holds them in memory as
    // bytes, so that rows can be copied whole; nullptr otherwise.
    virtual const uint8_t* Row(int /*y*/) const { return nullptr; }
};

// A bitmap decoded whole into memory, as the file readers give it: its
// palette (16 or 256 entries) and one index per pixel, row by row from the top.
class DecodedBitmap : public IndexedBitmap {
  public:
    std::vector<BitmapColour> palette;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height, element x + y x width

    int PaletteCount() const override { return static_cast<int>(palette.size()); }
    int BitmapWidth() const override { return width; }
    int BitmapHeight() const override { return height; }
    int BitmapPixel(int x, int y) const override;
    std::vector<BitmapColour> CopyPalette() const override { return palette; }
    const uint8_t* Row(int y) const override {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
};

// The import dialog's choices that the import itself uses.
struct ImportSettings {
    bool importMultiple = false;
    // Row of the shape table chosen as "Sprite Size"; width and height follow it.
    int spriteSizeIndex = 0;
    int importSpriteWidth = 8;
    int importSpriteHeight = 8;
    bool importPalette = true;
    // Bank 0-15 that the colours and the sprites take in 16-colour mode.
    int intoPalette = 0;
    bool insertInFront = false;

    friend bool operator==(const ImportSettings&, const ImportSettings&) = default;
};

// What the workspace hands the import dialog and gets back from it on OK.
struct ImportRequest {
    // In: the sprite set is in 16-colour mode.
    bool sixteenColourMode = true;
    // Out: the choices made.
    ImportSettings settings;
    // Out: the bitmap read; owned by the dialog, alive while the import runs.
    const IndexedBitmap* bitmap = nullptr;
};

// The dialog's "File Info" figures.
struct ImportFigures {
    int paletteSize = 0;
    int width = 0;
    int height = 0;
    int across = 0;
    int down = 0;
    int total = 0;

    friend bool operator==(const ImportFigures&, const ImportFigures&) = default;
};

// Figures for cutting the bitmap into sprites of the given size: whole sprites
// across and down (truncating division), none for a size below 1.
ImportFigures ComputeImportFigures(const IndexedBitmap& bitmap, int spriteWidth, int spriteHeight);

// Sprites across and down that an import cuts: the figures for a multiple
// import, one sprite otherwise.
struct ImportGrid {
    int across = 0;
    int down = 0;
    long long Count() const { return static_cast<long long>(across) * down; }
};
ImportGrid ImportGridFor(const IndexedBitmap& bitmap, const ImportSettings& settings);

// True when the bitmap's colour count is the mode's: 16 or 256.
bool ColourCountFitsMode(const IndexedBitmap& bitmap, bool sixteenColourMode);

// The sprite cut at grid column col and row row: blank in the mode, the chosen
// size, bank intoPalette in 16-colour mode, empty name; bitmap pixels beyond the
// image are 0.
Sprite CutSprite(const IndexedBitmap& bitmap, const ImportSettings& settings,
                 bool sixteenColourMode, int col, int row);
// The same into a default sprite, in place.
void CutSpriteInto(Sprite& sprite, const IndexedBitmap& bitmap, const ImportSettings& settings,
                   bool sixteenColourMode, int col, int row);

// The part of the bitmap that cell (col, row) of the import grid covers: its
// top-left pixel and how much of it lies inside the image (0 x 0 when none).
struct CellArea {
    long long left = 0;
    long long top = 0;
    int width = 0;
    int height = 0;
};
CellArea CellAreaOf(const IndexedBitmap& bitmap, const ImportSettings& settings, int col, int row);
// Every sprite of the import grid in reading order: left to right, top to bottom.
std::vector<Sprite> CutSprites(const IndexedBitmap& bitmap, const ImportSettings& settings,
                               bool sixteenColourMode);

// Colour i of the bitmap becomes entry 16 x intoPalette + i in 16-colour mode,
// entry i in 256-colour mode, each component shifted right by 3. Entries that
// would fall outside the palette are left out.
void CopyBitmapPalette(const IndexedBitmap& bitmap, bool sixteenColourMode, int intoPalette,
                       Palette& palette);

}  // namespace tilvane
