#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tilvane {

inline constexpr int kRleMinRun = 3;
inline constexpr int kRleMaxRun = 130;
inline constexpr int kRleMaxLiteral = 128;

// The smallest RLE stream (type 0x30) of data, padded to a multiple of 4
// bytes. data holds at most kMaxBiosDataSize bytes.
std::vector<uint8_t> EncodeRle(std::span<const uint8_t> data);

}  // namespace tilvane
