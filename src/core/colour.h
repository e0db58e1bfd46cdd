#pragma once

#include <array>
#include <cstdint>

namespace tilvane {

// One palette colour as GBA intensities, 0 to 31 per component.
struct PaletteEntry {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A 24-bit colour for display and for the colour chooser.
struct ScreenColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const ScreenColour&, const ScreenColour&) = default;
};

// The hardware's 16-bit colour: red in bits 0-4, green 5-9, blue 10-14.
using GbaColour = uint16_t;

constexpr int kPaletteSize = 256;
constexpr int kBankSize = 16;
constexpr int kBankCount = 16;

using Palette = std::array<PaletteEntry, kPaletteSize>;

// (component x 8) mod 256: 31 shows as 248, and a stray component above 31
// shows by its low five bits.
ScreenColour ToScreenColour(const PaletteEntry& entry);
// Each 8-bit component shifted right by 3.
PaletteEntry FromScreenColour(const ScreenColour& colour);
GbaColour ToGbaColour(const PaletteEntry& entry);

// Black, white, then 254 colours from an unseeded MSVC-style rand, so every
// run starts with the same palette.
Palette MakeInitialPalette();

}  // namespace tilvane
