// Layer data decoding: every compression gives the cells, and no stream makes
// more bytes than the cells take, however far it would inflate.
#include "formats/tiled/tiled_layer_data.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <string>
#include <vector>

namespace tilvane {
namespace {

// Makes its own input for the layer data decoders and checks what comes back. Gids become
// little-endian bytes, go through the chosen compression and then base64, and DecodeBase64Gids has
// to undo those steps for exactly the number of cells asked for. The packing side calls zlib and
// zstd directly. CSV text is written out by hand and goes to ParseCsvGids. Both decoders report
// trouble through the failure member of what they return.
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

std::string Deflated(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // A window of 15 bits gives a zlib header and trailer; adding 16 makes zlib write gzip's
    // instead, so one function serves both formats.
    deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflate is called just once, with Z_FINISH, so the buffer has to hold the whole stream from
    // the start. deflateBound needs the stream already set up by deflateInit2.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Zstd(const std::string& bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    // The call gets the full bound as its room and returns the compressed length, which then cuts
    // off the unused tail.
    out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 19));
    return out;
}

std::string Packed(TiledCompression compression, const std::string& bytes) {
    switch (compression) {
        case TiledCompression::Zlib:
            return Deflated(bytes, false);
        case TiledCompression::Gzip:
            return Deflated(bytes, true);
        case TiledCompression::Zstd:
            return Zstd(bytes);
        case TiledCompression::None:
            break;
    }
    return bytes;
}

std::string LittleEndian(const std::vector<uint32_t>& gids) {
    std::string bytes;
    // Lowest byte first: 0x80000002 becomes 02 00 00 80.
    for (const uint32_t g : gids)
        for (int s = 0; s < 32; s += 8) bytes += static_cast<char>((g >> s) & 0xFF);
    return bytes;
}

constexpr TiledCompression kCompressions[] = {TiledCompression::None, TiledCompression::Zlib,
                                              TiledCompression::Gzip, TiledCompression::Zstd};

TEST(TiledLayerData, EveryCompressionGivesTheCellsAndNothingMore) {
    // An empty cell, gids with high bits set and one of all ones: a decoder that dropped a flag
    // bit or sign-extended a byte would show here.
    const std::vector<uint32_t> gids = {0, 1, 0x80000002u, 0xFFFFFFFFu, 7, 0x20000001u};
    for (const TiledCompression c : kCompressions) {
        SCOPED_TRACE(static_cast<int>(c));
        const std::string text = Base64(Packed(c, LittleEndian(gids)));
        // Line breaks and spaces, as Tiled writes around the text.
        const TiledGids cells = DecodeBase64Gids("\n   " + text + "\n  ", c, gids.size());
        ASSERT_FALSE(cells.failure) << *cells.failure;
        EXPECT_EQ(cells.gids, gids);

        // The six gids take 24 bytes. Five cells take 20 and seven take 28, so the same text must
        // be refused both ways, neither cut nor padded.
        const TiledGids longer = DecodeBase64Gids(text, c, gids.size() - 1);
        ASSERT_TRUE(longer.failure);
        const TiledGids shorter = DecodeBase64Gids(text, c, gids.size() + 1);
        ASSERT_TRUE(shorter.failure);
    }
}

// 64 MB of zeros packs into kilobytes; decoding one 128 x 128 layer stops at its 64 KB.
TEST(TiledLayerData, BombsStopAtTheLayersBytes) {
    const std::string zeros(size_t{64} << 20, '\0');
    for (const TiledCompression c :
         {TiledCompression::Zlib, TiledCompression::Gzip, TiledCompression::Zstd}) {
        SCOPED_TRACE(static_cast<int>(c));
        const std::string packed = Packed(c, zeros);
        // Makes sure the input really is a bomb: 67108864 bytes held in fewer than 200000, more
        // than 335 to 1.
        ASSERT_LT(packed.size(), size_t{200000});
        const TiledGids cells = DecodeBase64Gids(Base64(packed), c, 128 * 128);
        ASSERT_TRUE(cells.failure);
        EXPECT_EQ(*cells.failure, "the layer data decompresses to more than its cells take");
        // A refusal must leave no partly decoded cells behind.
        EXPECT_TRUE(cells.gids.empty());
    }
}

TEST(TiledLayerData, CsvTakesWhatTiledWritesAndNothingElse) {
    EXPECT_EQ(ParseCsvGids("1,2,\n3,4\n", 4).gids, (std::vector<uint32_t>{1, 2, 3, 4}));
    // Spaces around numbers and one comma after the last are taken; the list below shows that a
    // second trailing comma is not.
    EXPECT_EQ(ParseCsvGids(" 1 , 2 ,3,4,\n", 4).gids, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(ParseCsvGids("4294967295", 1).gids, (std::vector<uint32_t>{0xFFFFFFFFu}));
    EXPECT_EQ(ParseCsvGids("", 0).gids, std::vector<uint32_t>{});
    for (const char* bad :
         {"1,,2,3", "1;2;3;4", "1,2,3,4,,", "1 2,3,4", "0x1,2,3,4", "1,2,3,4e0"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(ParseCsvGids(bad, 4).failure);
    }
    // Twenty nines do not fit in 64 bits either, so a sum that wrapped round could pass for a
    // small gid; the message must still be about size.
    EXPECT_EQ(*ParseCsvGids("99999999999999999999", 1).failure,
              "the layer data holds a number too large for a gid");
}

}  // namespace
}  // namespace tilvane
