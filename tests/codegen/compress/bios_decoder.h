#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tilvane::testing {

// Decodes an LZ77 (0x10), RLE (0x30) or Huffman (0x24, 0x28) stream as the
// BIOS reads it, and refuses what a sound stream never holds: a read past the
// stream, a copy from before the start or past the declared size, a tree
// offset outside the table, padding that is not zero, a length that is not
// the stream's own rounded up to 4 bytes. The reason is put in error.
std::optional<std::vector<uint8_t>> DecodeBiosStream(std::span<const uint8_t> stream,
                                                     std::string& error);

// The LZ77 stream decoded the way the VRAM call writes: 16 bits at a time
// into memory that holds fill before, a copy reading back what memory holds,
// so a copy from the byte just before reads the fill.
std::vector<uint8_t> DecodeLz77Vram(std::span<const uint8_t> stream, uint8_t fill);

// The blocks of an LZ77 stream in order: a literal has distance 0.
struct Lz77Block {
    int length = 1;
    int distance = 0;
};
std::vector<Lz77Block> Lz77Blocks(std::span<const uint8_t> stream);

}  // namespace tilvane::testing
