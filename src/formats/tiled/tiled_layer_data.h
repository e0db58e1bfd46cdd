#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane {

// How a tile layer's cells are stored.
enum class TiledEncoding { Csv, Base64 };
enum class TiledCompression { None, Zlib, Gzip, Zstd };

// The cells of a layer, or why its data gives none.
struct TiledGids {
    std::vector<uint32_t> gids;  // count values, row by row
    std::optional<std::string> failure;
};

// Comma-separated decimal gids with any white space around them, exactly
// count of them (a comma after the last is allowed).
TiledGids ParseCsvGids(std::string_view text, size_t count);

// Base64 text (white space ignored) of count little-endian 32-bit gids,
// compressed or not. Decompression stops at the bytes count gids take, so a
// small stream that inflates without end is refused, not followed.
TiledGids DecodeBase64Gids(std::string_view text, TiledCompression compression, size_t count);

// The compression a file names: "" for none, "zlib", "gzip" or "zstd".
std::optional<TiledCompression> TiledCompressionOf(std::string_view name);

}  // namespace tilvane
