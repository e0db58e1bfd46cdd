#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tilvane {

// The formats the GBA BIOS decompresses, and the choice among them.
enum class Compression {
    None,
    Lz77,     // LZ77UnCompWram / LZ77UnCompVram
    Rle,      // RLUnCompWram / RLUnCompVram
    Huffman,  // HuffUnComp, 4- or 8-bit symbols, whichever is smaller
    Auto,     // the smallest of the three for each array
};

// The BIOS's size field holds 24 bits.
inline constexpr size_t kMaxBiosDataSize = 0xFFFFFF;

// "none", "lz77", "rle", "huffman" or "auto".
std::optional<Compression> CompressionNamed(std::string_view name);
std::string_view CompressionName(Compression compression);

// The values' bytes as the GBA holds them in memory: 16 bits little-endian.
std::vector<uint8_t> LittleEndianBytes(std::span<const uint16_t> values);

// The first word of every stream: the type byte, then the size in 24 bits.
void AppendBiosHeader(std::vector<uint8_t>& stream, uint8_t type, size_t size);
// Zeros up to a multiple of 4 bytes.
void PadToWord(std::vector<uint8_t>& stream);

// One array as the C holds it: its bytes and the format they are in (never
// Auto; None when the bytes are the data itself).
struct CompressedData {
    Compression format = Compression::None;
    std::vector<uint8_t> bytes;
};

// The data in the chosen format; Auto picks the smallest stream (LZ77 before
// RLE before Huffman on a tie). Nothing when the data is too large for the
// size field and a format was asked.
std::optional<CompressedData> Compress(std::span<const uint8_t> data, Compression choice);

}  // namespace tilvane
