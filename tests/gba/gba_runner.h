#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct mCore;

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

// A ROM running in the emulator without a BIOS, frame by frame, with the test
// reading and writing the GBA's memory between frames.
class GbaSession {
  public:
    // Loads and resets; on failure, nothing, with the reason in error.
    static std::unique_ptr<GbaSession> Open(const std::string& romPath, std::string& error);
    ~GbaSession();
    GbaSession(const GbaSession&) = delete;
    GbaSession& operator=(const GbaSession&) = delete;

    // Each frame ends as the display enters its vertical blank.
    void RunFrames(int count);
    // The last frame drawn.
    GbaFrame Frame() const;
    uint16_t Read16(uint32_t address);
    void Write16(uint32_t address, uint16_t value);

  private:
    GbaSession() = default;

    mCore* core = nullptr;
    bool configured = false;
    std::vector<uint32_t> buffer;
};

// Runs a ROM in the emulator for a few frames, without a BIOS, and returns the
// last frame; on failure, nothing, with the reason in error.
std::optional<GbaFrame> RunGbaRom(const std::string& romPath, int frames, std::string& error);

// Writes the frame as a binary PPM, for a person to look at.
bool WritePpm(const GbaFrame& frame, const std::string& path);

}  // namespace tilvane::testing
