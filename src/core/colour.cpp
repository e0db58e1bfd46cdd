/*
 * Converts palette entries to and from 8-bit screen components, packs them into the 16-bit
 * hardware form, and builds the starting palette from a fixed generator.
 */
#include "core/colour.h"

namespace tilvane {

ScreenColour ToScreenColour(const PaletteEntry& entry) {
    // Unsigned arithmetic avoids signed overflow for stray values: 33 x 8 = 264, which the mask
    // cuts to 8.
    auto expand = [](int32_t c) { return static_cast<uint8_t>((static_cast<uint32_t>(c) * 8u) & 0xFFu); };
    return {expand(entry.red), expand(entry.green), expand(entry.blue)};
}

PaletteEntry FromScreenColour(const ScreenColour& colour) {
    return {colour.red >> 3, colour.green >> 3, colour.blue >> 3};
}

GbaColour ToGbaColour(const PaletteEntry& entry) {
    const auto r = static_cast<uint32_t>(entry.red);
    const auto g = static_cast<uint32_t>(entry.green);
    const auto b = static_cast<uint32_t>(entry.blue);
    // Nothing is masked here, so each component must be 0 to 31.
    return static_cast<GbaColour>(r | (g << 5) | (b << 10));
}

Palette MakeInitialPalette() {
    uint32_t state = 1;
    auto rand = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };

    Palette palette{};
    palette[0] = {0, 0, 0};
    palette[1] = {31, 31, 31};
    for (int i = 2; i < kPaletteSize; ++i) {
        // The draw order blue, green, red is part of the result: another order gives different
        // colours.
        const auto blue = static_cast<uint8_t>(rand() & 0xFFu);
        const auto green = static_cast<uint8_t>(rand() & 0xFFu);
        const auto red = static_cast<uint8_t>(rand() & 0xFFu);
        palette[i] = FromScreenColour({red, green, blue});
    }
    return palette;
}

}  // namespace tilvane
