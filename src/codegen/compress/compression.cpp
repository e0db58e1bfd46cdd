/*
 * Turns an array of bytes into a stream for the BIOS, either with one requested encoder or by
 * running all three and keeping the shortest. The encoders in turn call back here for their
 * four-byte header, and the LZ77 and RLE ones for the closing padding. No state is kept between
 * calls.
 */
#include "codegen/compress/compression.h"

#include <array>
#include <utility>

#include "codegen/compress/huffman.h"
#include "codegen/compress/lz77.h"
#include "codegen/compress/rle.h"

namespace tilvane {

namespace {

constexpr std::array<std::pair<Compression, std::string_view>, 5> kNames{{
    {Compression::None, "none"},
    {Compression::Lz77, "lz77"},
    {Compression::Rle, "rle"},
    {Compression::Huffman, "huffman"},
    {Compression::Auto, "auto"},
}};

std::vector<uint8_t> Encode(std::span<const uint8_t> data, Compression format) {
    switch (format) {
        case Compression::Lz77:
            return EncodeLz77(data);
        case Compression::Rle:
            return EncodeRle(data);
        case Compression::Huffman:
            return EncodeHuffman(data);
        // Compress settles both of these before it calls Encode, so they need no encoder here.
        case Compression::None:
        case Compression::Auto:
            break;
    }
    return {data.begin(), data.end()};
}

}  // namespace

std::optional<Compression> CompressionNamed(std::string_view name) {
    // The match is exact and case-sensitive; an empty or unknown name gives nothing.
    for (const auto& [compression, text] : kNames)
        if (text == name) return compression;
    return std::nullopt;
}

std::string_view CompressionName(Compression compression) {
    for (const auto& [c, text] : kNames)
        if (c == compression) return text;
    return "none";
}

std::vector<uint8_t> LittleEndianBytes(std::span<const uint16_t> values) {
    std::vector<uint8_t> bytes(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        // 0x1234 becomes 0x34, 0x12, whatever the host's byte order.
        bytes[2 * i] = static_cast<uint8_t>(values[i] & 0xFFu);
        bytes[2 * i + 1] = static_cast<uint8_t>(values[i] >> 8);
    }
    return bytes;
}

void AppendBiosHeader(std::vector<uint8_t>& stream, uint8_t type, size_t size) {
    stream.push_back(type);
    stream.push_back(static_cast<uint8_t>(size & 0xFFu));
    stream.push_back(static_cast<uint8_t>((size >> 8) & 0xFFu));
    stream.push_back(static_cast<uint8_t>((size >> 16) & 0xFFu));
}

void PadToWord(std::vector<uint8_t>& stream) {
    while (stream.size() % 4 != 0) stream.push_back(0);
}

std::optional<CompressedData> Compress(std::span<const uint8_t> data, Compression choice) {
    if (choice == Compression::None)
        return CompressedData{Compression::None, {data.begin(), data.end()}};
    // This has to come before any encoding, since AppendBiosHeader drops size bits above the 24th.
    // Uncompressed data has no header and so no limit.
    if (data.size() > kMaxBiosDataSize) return std::nullopt;
    if (choice != Compression::Auto) return CompressedData{choice, Encode(data, choice)};
    CompressedData best;
    for (const Compression format : {Compression::Lz77, Compression::Rle, Compression::Huffman}) {
        std::vector<uint8_t> bytes = Encode(data, format);
        // None marks that no stream is held yet, so the first is taken at any length. Sizes 40, 36
        // and 36 give RLE. Plain data does not compete, so the result can be longer than the
        // input.
        if (best.format == Compression::None || bytes.size() < best.bytes.size())
            best = {format, std::move(bytes)};
    }
    return best;
}

}  // namespace tilvane
