#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "preview/emulated_gba.h"
#include "preview/gba_scene.h"

namespace tilvane {

// The preview's GBA: the display program running in the emulator, and the
// scene last put into its memory, so that a new scene writes only what differs.
class GbaPreview {
  public:
    // With the display program built into the editor, or another ROM (tests).
    static std::unique_ptr<GbaPreview> Start(std::string& error);
    static std::unique_ptr<GbaPreview> Start(std::span<const uint8_t> rom, std::string& error);

    // Puts the scene into memory during the vertical blank and runs one
    // frame, which then shows it whole.
    void Show(const GbaScene& scene);
    std::span<const uint32_t> Picture() const { return machine->Picture(); }
    EmulatedGba& Machine() { return *machine; }

  private:
    explicit GbaPreview(std::unique_ptr<EmulatedGba> machine) : machine(std::move(machine)) {}

    std::unique_ptr<EmulatedGba> machine;
    std::optional<GbaScene> shown;
};

}  // namespace tilvane
