#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tilvane {

// The smallest Huffman stream (type 0x24 or 0x28) of data with symbols of
// symbolBits (4 or 8) bits, its tree laid out so that every node reaches its
// children within the 6-bit offsets the BIOS reads. The BIOS writes whole
// 32-bit words, so a size that is not a multiple of 4 is filled up with
// copies of the last byte in the stream. data holds at most
// kMaxBiosDataSize bytes. Nothing when the tree finds no place in the table
// (no tree of 8-bit symbols tried so far is like that; 4-bit trees always fit).
std::optional<std::vector<uint8_t>> EncodeHuffman(std::span<const uint8_t> data, int symbolBits);
// The smaller of the 4- and the 8-bit stream (the 4-bit one on a tie).
std::vector<uint8_t> EncodeHuffman(std::span<const uint8_t> data);

}  // namespace tilvane
