/*
 * Stands in for a decoded image file by building one in memory, so bitmap import can be given
 * exact sizes, colours and pixels. The constructor computes the palette and calls the pixel
 * function once for each cell, and the overrides then answer from those stored values.
 */
#pragma once

#include <functional>
#include <vector>

#include "core/bitmap_import.h"

namespace tilvane::testing {

// An IndexedBitmap held in memory, its pixels given by a function of (x, y).
class FakeBitmap : public IndexedBitmap {
  public:
    FakeBitmap(int width, int height, int paletteCount, std::function<int(int, int)> pixel)
        : width(width), height(height) {
        palette.resize(static_cast<size_t>(paletteCount));
        // The & 255 wraps each channel into a byte: entry 0 is (11, 5, 29) and entry 1 is (48, 78,
        // 180). The multipliers are odd, so the first 256 entries all differ.
        for (int i = 0; i < paletteCount; ++i)
            palette[static_cast<size_t>(i)] = {(i * 37 + 11) & 255, (i * 73 + 5) & 255,
                                               (i * 151 + 29) & 255};
        pixels.resize(static_cast<size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(x + y * width)] = pixel(x, y);
    }

    std::vector<BitmapColour> palette;

    int PaletteCount() const override { return static_cast<int>(palette.size()); }
    int BitmapWidth() const override { return width; }
    int BitmapHeight() const override { return height; }
    int BitmapPixel(int x, int y) const override {
        // Positions outside the image read as 0 instead of indexing past the vector.
        if (x < 0 || x >= width || y < 0 || y >= height) return 0;
        return pixels[static_cast<size_t>(x + y * width)];
    }
    std::vector<BitmapColour> CopyPalette() const override { return palette; }

  private:
    int width;
    int height;
    std::vector<int> pixels;
};

}  // namespace tilvane::testing
