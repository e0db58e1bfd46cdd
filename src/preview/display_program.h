#pragma once

#include <cstdint>
#include <span>

namespace tilvane {

// The preview's display program (data/gba/preview_display.c), compiled into a
// GBA ROM when the editor was built.
std::span<const uint8_t> PreviewDisplayProgram();

}  // namespace tilvane
