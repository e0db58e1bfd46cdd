/*
 * Keeps a sprite's pixels in a fixed block and converts them between the two colour modes. Writes
 * reach the whole block while reads stop at the image's size, so pixels outside it are kept and
 * show up if the size grows.
 */
#include "core/sprite.h"

#include <algorithm>
#include <cstring>

namespace tilvane {

void Sprite::SetSize(int newWidth, int newHeight) {
    if (newWidth < 1 || newWidth > kBlockSide || newHeight < 1 || newHeight > kBlockSide) return;
    width = newWidth;
    height = newHeight;
}

void Sprite::SetPixel(int x, int y, int value) {
    if (x < 0 || x >= kBlockSide || y < 0 || y >= kBlockSide) return;
    pixels[static_cast<size_t>(y * kBlockSide + x)] = static_cast<uint8_t>(value & 0xFF);
}

void Sprite::SetRow(int y, const uint8_t* values, int count) {
    if (y < 0 || y >= kBlockSide || count <= 0) return;
    std::memcpy(&pixels[static_cast<size_t>(y * kBlockSide)], values,
                static_cast<size_t>(std::min(count, kBlockSide)));
}

int Sprite::GetPixel(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) return 0;
    return pixels[static_cast<size_t>(y * kBlockSide + x)];
}

void Sprite::SetColourMode(bool sixteenColours) {
    is16Colour = sixteenColours ? 1 : 0;
    if (sixteenColours) {
        for (auto& p : pixels) p = static_cast<uint8_t>(p & 0x0F);
    } else {
        // Moves the bank into the pixels: pixel 5 in bank 3 becomes 53. Clearing the bank
        // afterwards keeps DisplayIndex at 53 and makes a second call change nothing.
        const auto offset = static_cast<unsigned>(kBankSize * paletteBank);
        for (auto& p : pixels) p = static_cast<uint8_t>((p + offset) & 0xFFu);
        paletteBank = 0;
    }
}

// Outside the image this gives entry 0 of the bank, not 0.
int Sprite::DisplayIndex(int x, int y) const { return GetPixel(x, y) + kBankSize * paletteBank; }

// Leaves the bank out, so a 16-colour sprite needs the palette of its own bank here.
std::vector<ScreenColour> Sprite::MakeImage(std::span<const PaletteEntry> palette) const {
    std::vector<ScreenColour> image(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto index = static_cast<size_t>(GetPixel(x, y));
            if (index < palette.size()) image[static_cast<size_t>(y * width + x)] = ToScreenColour(palette[index]);
        }
    }
    return image;
}

}  // namespace tilvane
