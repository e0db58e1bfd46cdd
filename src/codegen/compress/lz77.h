#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tilvane {

// Copies reach back at least this far: the VRAM call writes 16 bits at a time
// and would read the byte before from memory it has not written yet.
inline constexpr int kLz77MinDistance = 2;
inline constexpr int kLz77MaxDistance = 4096;
inline constexpr int kLz77MinLength = 3;
inline constexpr int kLz77MaxLength = 18;

// The smallest LZ77 stream (type 0x10) of data that the WRAM and the VRAM
// call both decompress, padded to a multiple of 4 bytes. data holds at most
// kMaxBiosDataSize bytes.
std::vector<uint8_t> EncodeLz77(std::span<const uint8_t> data);

}  // namespace tilvane
