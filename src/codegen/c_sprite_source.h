#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bitmap_import.h"
#include "core/colour.h"
#include "core/sprite.h"
#include "core/sprite_set.h"

namespace tilvane {

// One sprite as the C output reads it. Row y of the image starts at
// pixels + y x stride; only the top-left validWidth x validHeight part is
// read, and the rest of the sprite's whole 8 x 8 tiles is colour 0.
struct CSprite {
    int width = 8;
    int height = 8;
    int bank = 0;
    bool sixteenColours = true;
    std::string_view name;
    const uint8_t* pixels = nullptr;
    size_t stride = 0;
    int validWidth = 0;
    int validHeight = 0;
};

// A sprite of the model as the C output reads it; it refers to the sprite.
CSprite CSpriteOf(const Sprite& sprite);

// The palette, mode and sprites that one C output is made of.
class CSpriteSource {
  public:
    virtual ~CSpriteSource() = default;
    virtual int Count() const = 0;
    // The set's mode, which every sprite shares.
    virtual bool Is16Colour() const = 0;
    virtual const Palette& Colours() const = 0;
    // Sprite i, 0 to Count() - 1; it refers to memory the source holds.
    virtual CSprite At(int i) const = 0;
};

// A sprite set, read where it lies.
class SpriteSetCSource : public CSpriteSource {
  public:
    // set must outlive the source.
    explicit SpriteSetCSource(const SpriteSet& set) : set(set) {}
    int Count() const override { return set.Count(); }
    bool Is16Colour() const override { return set.is16Colour == 1; }
    const Palette& Colours() const override { return set.palette; }
    CSprite At(int i) const override { return CSpriteOf(set.At(i)); }

  private:
    const SpriteSet& set;
};

// The set that importing a bitmap into an empty set would give, read straight
// from the bitmap's cells without making it: the same sprites in the same
// order, and the initial palette with the bitmap's colours copied in (unless
// settings.importPalette is off). No 64 x 64 block per sprite is needed, so a
// big sheet of small tiles takes little more memory than the bitmap.
class BitmapCellsCSource : public CSpriteSource {
  public:
    // bitmap must outlive the source.
    BitmapCellsCSource(const DecodedBitmap& bitmap, const ImportSettings& settings,
                       bool sixteenColourMode);
    int Count() const override { return count; }
    bool Is16Colour() const override { return sixteen; }
    const Palette& Colours() const override { return palette; }
    CSprite At(int i) const override;

  private:
    const DecodedBitmap& bitmap;
    ImportSettings settings;
    bool sixteen;
    Palette palette{};
    ImportGrid grid;
    int count = 0;
    CSprite figures;  // what every cell shares
};

}  // namespace tilvane
