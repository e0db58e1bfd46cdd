#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/colour.h"

namespace tilvane {

// One named sprite or tile: a fixed 64 x 64 block of palette indexes of which
// the top-left width x height part is the image.
class Sprite {
public:
    static constexpr int kBlockSide = 64;
    static constexpr int kBlockSize = kBlockSide * kBlockSide;

    Sprite() = default;
    Sprite(const Sprite&) = default;
    Sprite& operator=(const Sprite&) = default;
    Sprite(Sprite&&) = default;
    Sprite& operator=(Sprite&&) = default;
    virtual ~Sprite() = default;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Takes both only when each lies in 1 to 64; pixels are not touched.
    void SetSize(int newWidth, int newHeight);

    // Stores the low 8 bits anywhere in the 64 x 64 block, not only the image.
    void SetPixel(int x, int y, int value);
    // Copies count values (at most 64) into the left of block row y, 0 to 63.
    void SetRow(int y, const uint8_t* values, int count);
    // The pixel inside the image, 0 elsewhere.
    int GetPixel(int x, int y) const;

    // 16 colours keeps the low nibble of every block byte; 256 colours adds
    // 16 x bank to every byte and sets the bank to 0.
    void SetColourMode(bool sixteenColours);
    bool Is16Colour() const { return is16Colour != 0; }

    void SetBank(int bank) { paletteBank = bank; }
    int GetBank() const { return paletteBank; }

    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& GetName() const { return name; }

    // The palette entry pixel (x, y) is shown with: pixel + 16 x bank.
    int DisplayIndex(int x, int y) const;
    // The image in the given palette, raw pixel values as indexes; a value past
    // the palette shows black.
    std::vector<ScreenColour> MakeImage(std::span<const PaletteEntry> palette) const;

    // The whole block, row stride 64.
    const std::array<uint8_t, kBlockSize>& Block() const { return pixels; }

    friend bool operator==(const Sprite&, const Sprite&) = default;

private:
    std::string name;
    std::array<uint8_t, kBlockSize> pixels{};
    int32_t height = 8;
    int32_t width = 8;
    uint8_t is16Colour = 0;
    int32_t paletteBank = 0;
};

}  // namespace tilvane
