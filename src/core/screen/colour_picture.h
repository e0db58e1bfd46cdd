#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bitmap_import.h"
#include "core/colour.h"

namespace tilvane {

// A picture as the GBA can show it: each pixel a 15-bit GBA colour, or
// transparent (the backdrop, colour 0 of a tile). Row 0 at the top.
struct ColourPicture {
    // A pixel value with this bit set is transparent; its colour bits are 0.
    static constexpr uint16_t kTransparent = 0x8000;

    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // width x height, element x + y x width

    uint16_t At(int x, int y) const {
        return pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
    }
};

// The GBA colour of an 8-bit-per-component colour: the top five bits of each.
inline GbaColour GbaColourOf(int red, int green, int blue) {
    return static_cast<GbaColour>((red >> 3 & 31) | (green >> 3 & 31) << 5 |
                                  (blue >> 3 & 31) << 10);
}

inline PaletteEntry PaletteEntryOf(GbaColour colour) {
    return {colour & 31, colour >> 5 & 31, colour >> 10 & 31};
}

// An indexed picture by its colours: index 0 is transparent, as it is on the
// GBA, and so is every index of exactly the colour transparent when given;
// every other index is its palette colour (an index past the palette black).
ColourPicture ColourPictureOf(const IndexedBitmap& bitmap,
                              const std::optional<BitmapColour>& transparent = {});

}  // namespace tilvane
