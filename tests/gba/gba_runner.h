#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tilvane::testing {

// One 240 x 160 frame of the emulated screen, 8 bits a component.
struct GbaFrame {
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;
    struct Rgb {
        uint8_t red, green, blue;
    };
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(x + y * kWidth)]; }
};

// Runs a ROM in the emulator for a few frames, without a BIOS, and returns the
// last frame; on failure, nothing, with the reason in error.
std::optional<GbaFrame> RunGbaRom(const std::string& romPath, int frames, std::string& error);

// Writes the frame as a binary PPM, for a person to look at.
bool WritePpm(const GbaFrame& frame, const std::string& path);

}  // namespace tilvane::testing
