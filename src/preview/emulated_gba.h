#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct mCore;

namespace tilvane {

// One emulated GBA running a ROM held in memory, without a BIOS, frame by
// frame; memory is read and written between frames as the CPU would.
class EmulatedGba {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;

    // Loads the ROM (which must outlive the machine) and resets; on failure,
    // nothing, with the reason in error.
    static std::unique_ptr<EmulatedGba> Start(std::span<const uint8_t> rom, std::string& error);
    ~EmulatedGba();
    EmulatedGba(const EmulatedGba&) = delete;
    EmulatedGba& operator=(const EmulatedGba&) = delete;

    // Runs until the display enters its next vertical blank.
    void RunFrame();
    uint16_t Read16(uint32_t address);
    void Write16(uint32_t address, uint16_t value);
    // The last frame drawn, row by row, a pixel as 32 bits with red in the
    // low byte, then green and blue (the top byte means nothing).
    std::span<const uint32_t> Picture() const { return buffer; }

  private:
    EmulatedGba() = default;

    mCore* core = nullptr;
    bool configured = false;
    bool romLoaded = false;
    std::vector<uint32_t> buffer;
};

}  // namespace tilvane
