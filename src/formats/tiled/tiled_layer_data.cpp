/*
 * Turns the text of a tile layer into 32-bit gids, one for each cell the caller counts, or into a
 * failure text. CSV text is parsed straight into numbers; base64 text is first decoded to bytes,
 * then decompressed if need be, then read four bytes to a gid. The helpers hand back an error text
 * or nothing and write their bytes through a reference, and the public functions wrap such an
 * error in a result. The cell count limits the output at each stage that could outgrow it, and the
 * final count must match exactly.
 */
#include "formats/tiled/tiled_layer_data.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <array>
#include <limits>

namespace tilvane {

namespace {

TiledGids Failed(std::string text) {
    TiledGids result;
    result.failure = std::move(text);
    return result;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string CountText(size_t count) {
    return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

// The 6-bit value of a base64 character; -1 for any other.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Appends to bytes and returns an error text, or nullopt on success. Each character adds 6 bits
// and a byte leaves once 8 are held, so "AQAAAA==" gives 36 bits: the bytes 1, 0, 0, 0 and 4
// leftover bits that are dropped. Old bits shifted out of the top of bits have already been
// written.
std::optional<std::string> DecodeBase64(std::string_view text, std::string& bytes) {
    uint32_t bits = 0;
    int held = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = Base64Value(c);
        // Padding ends the data: after the first '=' only whitespace and more '=' may follow.
        if (value < 0 || padding > 0) return "the layer data is not base64 text";
        bits = (bits << 6) | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    if (padding > 2) return "the layer data is not base64 text";
    return std::nullopt;
}

// Inflates a zlib or gzip stream into at most limit bytes; more is an error.
std::optional<std::string> Inflate(const std::string& packed, bool gzip, size_t limit,
                                   std::string& out) {
    z_stream stream{};
    // 15 is the largest window, so streams packed with any window size fit; adding 16 makes zlib
    // expect a gzip header instead of its own.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK)
        return "the layer data cannot be decompressed";
    // The spare byte tells too much output from a broken stream. For 2 cells the limit is 8, and a
    // 12-byte stream stops after filling 9. A stream of exactly 9 bytes ends normally here and is
    // refused by the size check in DecodeBase64Gids.
    out.assign(limit + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // All input and output space is given in this one call, so any status but Z_STREAM_END means a
    // cut, damaged or too long stream.
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (produced > limit) return "the layer data decompresses to more than its cells take";
        return std::string("the layer data is not a whole ") + (gzip ? "gzip" : "zlib") + " stream";
    }
    out.resize(produced);
    return std::nullopt;
}

std::optional<std::string> Unzstd(const std::string& packed, size_t limit, std::string& out) {
    out.assign(limit + 1, '\0');
    const size_t produced = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
    // The return value is either a size or an error code, so it must be tested before it is used
    // as a length.
    if (ZSTD_isError(produced)) {
        if (ZSTD_getErrorCode(produced) == ZSTD_error_dstSize_tooSmall)
            return "the layer data decompresses to more than its cells take";
        return "the layer data is not a whole zstd stream";
    }
    out.resize(produced);
    return std::nullopt;
}

}  // namespace

// An empty name means uncompressed data, while nullopt means a name that is not known; matching is
// case-sensitive.
std::optional<TiledCompression> TiledCompressionOf(std::string_view name) {
    if (name.empty()) return TiledCompression::None;
    if (name == "zlib") return TiledCompression::Zlib;
    if (name == "gzip") return TiledCompression::Gzip;
    if (name == "zstd") return TiledCompression::Zstd;
    return std::nullopt;
}

// Whitespace may surround numbers, and one comma may trail the last: "1,2," is two gids. Blank
// text is zero gids, which fits only a count of 0.
TiledGids ParseCsvGids(std::string_view text, size_t count) {
    TiledGids result;
    result.gids.reserve(count);
    size_t at = 0;
    while (true) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at == text.size()) break;
        uint64_t value = 0;
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + static_cast<uint64_t>(text[at] - '0');
            // Testing after each digit keeps value within 32 bits before the next multiplication,
            // so the 64-bit sum cannot wrap however long the number is.
            if (value > std::numeric_limits<uint32_t>::max())
                return Failed("the layer data holds a number too large for a gid");
            ++at;
        }
        // No digit was read, as with a minus sign or the empty field in "1,,2".
        if (at == start) return Failed("the layer data is not comma-separated numbers");
        if (result.gids.size() == count)
            return Failed("the layer data holds more than the layer's " + CountText(count));
        result.gids.push_back(static_cast<uint32_t>(value));
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at == text.size()) break;
        if (text[at] != ',') return Failed("the layer data is not comma-separated numbers");
        ++at;
    }
    if (result.gids.size() != count) {
        return Failed("the layer data holds " + std::to_string(result.gids.size()) +
                      " numbers for the layer's " + CountText(count));
    }
    return result;
}

TiledGids DecodeBase64Gids(std::string_view text, TiledCompression compression, size_t count) {
    const size_t need = count * 4;
    std::string packed;
    if (auto fault = DecodeBase64(text, packed)) return Failed(*fault);
    std::string bytes;
    std::optional<std::string> fault;
    switch (compression) {
        case TiledCompression::None:
            bytes = std::move(packed);
            break;
        case TiledCompression::Zlib:
        case TiledCompression::Gzip:
            fault = Inflate(packed, compression == TiledCompression::Gzip, need, bytes);
            break;
        case TiledCompression::Zstd:
            fault = Unzstd(packed, need, bytes);
            break;
    }
    if (fault) return Failed(*fault);
    if (bytes.size() != need) {
        return Failed("the layer data holds " + std::to_string(bytes.size()) + " bytes; the " +
                      CountText(count) + " of the layer take " + std::to_string(need));
    }
    TiledGids result;
    result.gids.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
        // Gids are stored low byte first; building them by shifts gives the same value on any
        // host. Unsigned bytes avoid sign extension: 01 00 00 80 becomes 0x80000001, with its top
        // bit kept.
        result.gids[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    return result;
}

}  // namespace tilvane
