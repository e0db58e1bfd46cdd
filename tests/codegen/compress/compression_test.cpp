/*
 * Checks the LZ77, RLE and Huffman encoders in two ways. Their streams go through the test decoder
 * and must give the input back, for chosen edge cases and for many random inputs; LZ77 is also
 * decoded as the video memory call would write it. On small inputs the size of each stream is
 * compared with the best that an exhaustive search finds, so an encoder that is correct but
 * wasteful fails too. Exact bytes are checked only for a few short inputs.
 */
#include "codegen/compress/compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codegen/compress/bios_decoder.h"
#include "codegen/compress/huffman.h"
#include "codegen/compress/lz77.h"
#include "codegen/compress/rle.h"

namespace tilvane {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::DecodeBiosStream;
using testing::DecodeLz77Vram;
using testing::Lz77Blocks;

// Values run from 0 to alphabet - 1, so a small alphabet gives many repeats. The same seed gives
// the same bytes again, though another standard library may map the generator's numbers
// differently.
Bytes RandomBytes(size_t count, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    // Draws int because the standard does not allow uint8_t as the type of this distribution.
    std::uniform_int_distribution<int> byte(0, alphabet - 1);
    Bytes bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(rng));
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Counts that make the deepest Huffman tree: each symbol as frequent as the
// two before it together.
Bytes FibonacciBytes(int symbols) {
    // Five symbols occur 1, 1, 2, 3 and 5 times, and their longest code has 4 bits. With 24
    // symbols the data is 121392 bytes long.
    Bytes bytes;
    uint64_t a = 1;
    uint64_t b = 1;
    for (int s = 0; s < symbols; ++s) {
        bytes.insert(bytes.end(), a, static_cast<uint8_t>(s));
        const uint64_t c = a + b;
        a = b;
        b = c;
    }
    return bytes;
}

struct Case {
    std::string name;
    Bytes data;
};

// Sizes and patterns on both sides of the formats' limits: a copy takes 3 to 18 bytes from at most
// 4096 back, and an RLE run is 3 to 130 bytes. In the case at 4096 the second block starts at 18 +
// 4078, just within reach; in the next one it is a byte too far.
std::vector<Case> EdgeCases() {
    const Bytes block18 = RandomBytes(18, 11);
    Bytes all256;
    for (int rep = 0; rep < 3; ++rep)
        for (int s = 0; s < 256; ++s) all256.push_back(static_cast<uint8_t>(s));
    return {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"two bytes", {0x01, 0x02}},
        {"three bytes", {0x07, 0x07, 0x07}},
        {"eighteen bytes", RandomBytes(18, 3)},
        {"run of 3", Concat({{1, 2}, Bytes(3, 9), {4}})},
        {"run of 130", Bytes(130, 0x33)},
        {"run of 131", Bytes(131, 0x33)},
        {"repeat at 4096", Concat({block18, RandomBytes(4096 - 18, 5), block18})},
        {"repeat at 4097", Concat({block18, RandomBytes(4097 - 18, 5), block18})},
        {"64 KB of zeros", Bytes(65536, 0)},
        {"random", RandomBytes(20000, 7)},
        {"one symbol", Bytes(1000, 0xC3)},
        {"all 256 symbols", all256},
        {"deep tree", FibonacciBytes(24)},
        {"alternating",
         [] {
             Bytes b(4000);
             for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i % 2 ? 0x11 : 0x10);
             return b;
         }()},
    };
}

// Every format round-trips every case through the decoder, and auto keeps
// the smallest.
TEST(BiosCompression, EdgeCasesRoundTripInEveryFormat) {
    for (const Case& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        // The first three entries must stay these three. The check of Auto below compares with
        // them by index, and the fixed-width Huffman streams are added after them.
        std::vector<std::pair<std::string, Bytes>> streams = {
            {"lz77", EncodeLz77(c.data)},
            {"rle", EncodeRle(c.data)},
            {"huffman", EncodeHuffman(c.data)},
        };
        for (const int bits : {4, 8}) {
            // A fixed width can fail to find a layout for its tree, so the result is optional.
            const auto stream = EncodeHuffman(c.data, bits);
            ASSERT_TRUE(stream.has_value()) << bits << "-bit tree found no layout";
            EXPECT_EQ((*stream)[0], 0x20 | bits);
            streams.emplace_back("huffman" + std::to_string(bits), *stream);
        }
        for (const auto& [format, stream] : streams) {
            SCOPED_TRACE(format);
            EXPECT_EQ(stream.size() % 4, 0u);
            // The header holds the size in 3 bytes, low byte first, for each format.
            EXPECT_EQ(stream[1] | stream[2] << 8 | stream[3] << 16,
                      static_cast<int>(c.data.size()));
            std::string error;
            const auto decoded = DecodeBiosStream(stream, error);
            ASSERT_TRUE(decoded.has_value()) << error;
            EXPECT_EQ(*decoded, c.data);
        }
        // The VRAM call writes halfwords: an odd last byte never arrives.
        const Bytes lz = EncodeLz77(c.data);
        Bytes even = c.data;
        // For 3 bytes of data only the first 2 are compared.
        even.resize(even.size() / 2 * 2);
        Bytes vram = DecodeLz77Vram(lz, 0xA5);
        vram.resize(even.size());
        EXPECT_EQ(vram, even) << "the VRAM call reads it differently";

        const auto best = Compress(c.data, Compression::Auto);
        ASSERT_TRUE(best.has_value());
        size_t smallest = std::numeric_limits<size_t>::max();
        for (size_t i = 0; i < 3; ++i) smallest = std::min(smallest, streams[i].second.size());
        EXPECT_EQ(best->bytes.size(), smallest);
        // Auto must name the format it chose, so that a caller knows how to decode the bytes. It
        // must not fall back to raw data, even where a stream is larger than its input.
        EXPECT_NE(best->format, Compression::None);
        EXPECT_NE(best->format, Compression::Auto);
    }
}

TEST(BiosCompression, Lz77NeverCopiesFromTheByteJustBefore) {
    // Runs are where a distance of 1 would be the obvious copy.
    const Bytes data =
        Concat({Bytes(100, 0), {1}, Bytes(37, 2), RandomBytes(50, 1, 2), Bytes(10, 3)});
    for (const auto& block : Lz77Blocks(EncodeLz77(data))) {
        if (block.distance != 0) {
            EXPECT_GE(block.distance, kLz77MinDistance);
        }
    }
    EXPECT_EQ(DecodeLz77Vram(EncodeLz77(data), 0xA5), data);
}

// A hand-made stream with a distance-1 copy: the test's VRAM decoding must
// tell it apart, or the check above proves nothing.
TEST(BiosCompression, VramDecodingShowsADistanceOneCopyWrongly) {
    // Flag 0x40 means a literal 7, then a copy: 0x20 0x00 is length 5 at distance 1. Plain
    // decoding gives six 7s. In video memory the 7 is still waiting for its partner when the copy
    // reads position 0, so the fill 0xA5 is read and spreads: 07 A5 A5 A5 A5 A5.
    const Bytes stream = {0x10, 6, 0, 0, 0x40, 0x07, 0x20, 0x00};
    std::string error;
    const auto plain = DecodeBiosStream(stream, error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_EQ(*plain, Bytes(6, 0x07));
    EXPECT_NE(DecodeLz77Vram(stream, 0xA5), Bytes(6, 0x07));
}

TEST(BiosCompression, Lz77ReachesBackExactly4096Bytes) {
    const Bytes block18 = RandomBytes(18, 11);
    // Counts the copies that use exactly this distance.
    const auto copiesAt = [](const Bytes& data, int distance) {
        int found = 0;
        for (const auto& b : Lz77Blocks(EncodeLz77(data))) found += b.distance == distance;
        return found;
    };
    const Bytes at4096 = Concat({block18, RandomBytes(4096 - 18, 5), block18});
    const Bytes at4097 = Concat({block18, RandomBytes(4097 - 18, 5), block18});
    // One copy is enough, because 18 bytes is the longest a block can take.
    EXPECT_EQ(copiesAt(at4096, 4096), 1);
    // Too far: the last 18 bytes cannot come from the first.
    const auto blocks = Lz77Blocks(EncodeLz77(at4097));
    int tail = 0;
    // Walks back from the last block until the final 18 bytes are covered; each of them has to be
    // a literal.
    for (auto it = blocks.rbegin(); it != blocks.rend() && tail < 18; ++it) {
        EXPECT_EQ(it->distance, 0);
        tail += it->length;
    }
}

TEST(BiosCompression, RleRunsTakeTheirLongestBlocks) {
    // Header, then: run 3 is 2 bytes; 130 is one run; 131 a run and a literal.
    EXPECT_EQ(EncodeRle(Bytes(3, 1)), (Bytes{0x30, 3, 0, 0, 0x80, 1, 0, 0}));
    EXPECT_EQ(EncodeRle(Bytes(130, 1)), (Bytes{0x30, 130, 0, 0, 0xFF, 1, 0, 0}));
    // 4 header bytes, 2 for a run of 130 and 2 for the single literal.
    EXPECT_EQ(EncodeRle(Bytes(131, 1)).size(), 8u);
    // Two equal bytes are below the shortest run, so they become one literal block with flag 0x01.
    EXPECT_EQ(EncodeRle(Bytes(2, 1)), (Bytes{0x30, 2, 0, 0, 0x01, 1, 1, 0}));
    // Empty input gives only the header, with no block and no padding.
    EXPECT_EQ(EncodeRle({}), (Bytes{0x30, 0, 0, 0}));
    EXPECT_EQ(EncodeLz77({}), (Bytes{0x10, 0, 0, 0}));
}

TEST(BiosCompression, DataBeyondTheSizeFieldIsRefused) {
    // One byte more than the limit; the header's 3-byte size field has no room for such a size.
    const Bytes big(kMaxBiosDataSize + 1, 0);
    EXPECT_FALSE(Compress(big, Compression::Lz77).has_value());
    EXPECT_FALSE(Compress(big, Compression::Auto).has_value());
    // Raw data has no header, so the limit does not apply to it.
    const auto raw = Compress(big, Compression::None);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->bytes.size(), big.size());
}

TEST(BiosCompression, NamesOfTheChoices) {
    for (const char* name : {"none", "lz77", "rle", "huffman", "auto"}) {
        const auto c = CompressionNamed(name);
        ASSERT_TRUE(c.has_value()) << name;
        // Each name must come back from its own value, so the two functions cannot drift apart.
        EXPECT_EQ(CompressionName(*c), name);
    }
    // Names match only in lower case.
    EXPECT_FALSE(CompressionNamed("LZ77").has_value());
    EXPECT_FALSE(CompressionNamed("").has_value());
    EXPECT_EQ(LittleEndianBytes(std::vector<uint16_t>{0x1234, 0xABCD}),
              (Bytes{0x34, 0x12, 0xCD, 0xAB}));
}

// The widest trees (every byte equally often) and many others of every shape
// find a place in the table with 6-bit offsets.
TEST(BiosCompression, HuffmanTreesOfAllShapesFitTheTable) {
    std::mt19937 rng(23);
    Bytes uniform(65536);
    // The byte value wraps at 256, so each value occurs 256 times and all codes have 8 bits. The
    // table cannot simply be laid out level by level: the node at 130 would have its children at
    // 260 and need offset 64, while 6 bits end at 63.
    for (size_t i = 0; i < uniform.size(); ++i) uniform[i] = static_cast<uint8_t>(i);
    std::vector<Bytes> inputs = {uniform, FibonacciBytes(26)};
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<double> weights(256, 0.0);
        // A skew near 0 makes the symbols about equally frequent and gives a wide tree; near 3 a
        // few symbols dominate and the tree becomes deep.
        const double skew = std::uniform_real_distribution<double>(0.0, 3.0)(rng);
        const int used = std::uniform_int_distribution<int>(2, 256)(rng);
        for (int s = 0; s < used; ++s)
            weights[static_cast<size_t>(s)] =
                std::pow(s + 1.0, -skew) * std::uniform_real_distribution<double>(0.5, 1.5)(rng);
        // Without the shuffle the frequent symbols would always be the lowest byte values.
        std::shuffle(weights.begin(), weights.end(), rng);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        // Between 256 and 32000 bytes, in whole words.
        Bytes data(static_cast<size_t>(std::uniform_int_distribution<int>(64, 8000)(rng)) * 4);
        for (uint8_t& b : data) b = static_cast<uint8_t>(pick(rng));
        inputs.push_back(std::move(data));
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto stream = EncodeHuffman(inputs[i], 8);
        ASSERT_TRUE(stream.has_value()) << "input " << i;
        std::string error;
        const auto decoded = DecodeBiosStream(*stream, error);
        ASSERT_TRUE(decoded.has_value()) << "input " << i << ": " << error;
        EXPECT_EQ(*decoded, inputs[i]) << "input " << i;
    }
}

// Many inputs of every make-up (runs, repeats near and far, few and many
// byte values) round-trip in every format, and LZ77 the same in video memory.
TEST(BiosCompression, RandomInputsRoundTrip) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 250; ++trial) {
        // Sizes 0 to 5999, so odd sizes and partly filled last words occur.
        const size_t n = rng() % 6000;
        const int alphabet = 1 + static_cast<int>(rng() % 256);
        Bytes data;
        while (data.size() < n) {
            switch (rng() % 3) {
                case 0:
                    data.insert(data.end(), 1 + rng() % 200,
                                static_cast<uint8_t>(rng() % alphabet));
                    break;
                case 1:
                    // There is nothing to repeat at the start; the loop then simply draws again.
                    if (!data.empty()) {
                        // Goes back up to 5000 bytes, past the 4096 that a copy can reach, and
                        // lengths up to 40 need more than one copy of 18.
                        const size_t back = 1 + rng() % std::min<size_t>(data.size(), 5000);
                        const size_t length = 1 + rng() % 40;
                        for (size_t k = 0; k < length; ++k)
                            data.push_back(data[data.size() - back]);
                    }
                    break;
                default:
                    for (size_t k = 0, m = 1 + rng() % 30; k < m; ++k)
                        data.push_back(static_cast<uint8_t>(rng() % alphabet));
            }
        }
        // The last piece may overshoot, so it is cut to the chosen size.
        data.resize(n);
        SCOPED_TRACE("trial " + std::to_string(trial));
        for (const Compression format :
             {Compression::Lz77, Compression::Rle, Compression::Huffman}) {
            const auto stream = Compress(data, format);
            ASSERT_TRUE(stream.has_value());
            std::string error;
            const auto decoded = DecodeBiosStream(stream->bytes, error);
            ASSERT_TRUE(decoded.has_value()) << CompressionName(format) << ": " << error;
            ASSERT_EQ(*decoded, data) << CompressionName(format);
        }
        // An odd last byte would never arrive in video memory, so the data is cut to an even size
        // before it is encoded.
        Bytes even = data;
        even.resize(even.size() / 2 * 2);
        Bytes vram = DecodeLz77Vram(EncodeLz77(even), 0xA5);
        ASSERT_EQ(vram, even);
    }
}

// ---- Brute force on small inputs: every parse, every code.

size_t Padded(size_t bytes) {
    // 1 to 4 bytes give 4, and 0 stays 0.
    return (bytes + 3) / 4 * 4;
}

// Every LZ77 parse of data, as the set of (blocks, bytes after the flags)
// each reaches; the smallest stream follows from the set.
size_t BruteLz77Size(const Bytes& data) {
    const size_t n = data.size();
    // from[i] holds the pairs for the data from i to the end. Both numbers are kept because the
    // flag bytes and the padding are known only for a whole parse.
    std::vector<std::set<std::pair<size_t, size_t>>> from(n + 1);
    from[n].insert({0, 0});
    // Runs from the end, since each entry builds on those further on.
    for (size_t i = n; i-- > 0;) {
        // A literal is one block and one byte.
        for (const auto& [blocks, bytes] : from[i + 1]) from[i].insert({blocks + 1, bytes + 1});
        for (size_t length = 3; length <= 18 && i + length <= n; ++length) {
            for (size_t distance = 2; distance <= std::min<size_t>(i, 4096); ++distance) {
                bool same = true;
                // The source may overlap the bytes being copied. Comparing with data itself is
                // right there too, since the decoder would have produced those same bytes.
                for (size_t k = 0; k < length && same; ++k)
                    same = data[i + k] == data[i + k - distance];
                if (!same) continue;
                for (const auto& [blocks, bytes] : from[i + length])
                    from[i].insert({blocks + 1, bytes + 2});
                // All distances cost the same 2 bytes, so the first match settles this length.
                break;
            }
        }
    }
    size_t best = std::numeric_limits<size_t>::max();
    for (const auto& [blocks, bytes] : from[0])
        best = std::min(best, 4 + Padded((blocks + 7) / 8 + bytes));
    return best;
}

size_t BruteRleSize(const Bytes& data) {
    const size_t n = data.size();
    // best[i] is the fewest bytes that encode the data from i on; at the end that is 0.
    std::vector<size_t> best(n + 1, 0);
    for (size_t i = n; i-- > 0;) {
        best[i] = std::numeric_limits<size_t>::max();
        // A literal block costs its flag and its bytes. Length 1 always fits, so each entry gets a
        // real value.
        for (size_t length = 1; length <= 128 && i + length <= n; ++length)
            best[i] = std::min(best[i], 1 + length + best[i + length]);
        for (size_t length = 3; length <= 130 && i + length <= n; ++length) {
            // Once a byte differs, longer runs from i fail as well, so the search stops.
            if (!std::all_of(data.begin() + static_cast<long>(i),
                             data.begin() + static_cast<long>(i + length),
                             [&](uint8_t b) { return b == data[i]; }))
                break;
            best[i] = std::min(best[i], 2 + best[i + length]);
        }
    }
    return 4 + Padded(best[0]);
}

// Every full binary tree's code lengths over the symbols that occur (at
// least two leaves), smallest stream; data's size is a multiple of 4.
size_t BruteHuffmanSize(const Bytes& data, int symbolBits) {
    std::map<int, uint64_t> counts;
    for (const uint8_t b : data) {
        if (symbolBits == 8) {
            ++counts[b];
        } else {
            // With 4-bit symbols each byte counts as two, one for each nibble.
            ++counts[b & 15];
            ++counts[b >> 4];
        }
    }
    std::vector<uint64_t> weights;
    for (const auto& [symbol, count] : counts) weights.push_back(count);
    // The tree needs two leaves, so a lone symbol gets a partner that never occurs. Its weight of
    // 0 adds no bits.
    if (weights.size() < 2) weights.resize(2, 0);
    const size_t k = weights.size();
    // A tree with k leaves has k - 1 inner nodes; with the size byte that makes 2k bytes. Three
    // symbols take 6, padded to 8.
    const size_t table = Padded(2 * k);
    uint64_t bestBits = std::numeric_limits<uint64_t>::max();
    std::vector<int> lengths(k, 1);
    // Kraft sum exactly 1, in units of 2^-(k-1).
    const uint64_t whole = uint64_t{1} << (k - 1);
    std::function<void(size_t, uint64_t, uint64_t)> search = [&](size_t s, uint64_t kraft,
                                                                 uint64_t bits) {
        // More lengths only add to the sum, so this branch is given up.
        if (kraft > whole) return;
        if (s == k) {
            if (kraft == whole) bestBits = std::min(bestBits, bits);
            return;
        }
        // Tries each length for each symbol, so the work grows very fast with k; callers keep the
        // alphabet small.
        for (int length = 1; length <= static_cast<int>(k) - 1; ++length)
            search(s + 1, kraft + (whole >> length),
                   bits + weights[s] * static_cast<uint64_t>(length));
    };
    search(0, 0, 0);
    // The codes fill whole 32-bit words: 33 bits take 8 bytes.
    return 4 + table + (bestBits + 31) / 32 * 4;
}

TEST(BiosCompression, Lz77IsAsSmallAsEveryParse) {
    std::mt19937 rng(5);
    int checked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // At most 22 bytes of 2 to 4 values: short enough to try each parse, with enough repeats
        // for copies to compete.
        const size_t n = static_cast<size_t>(trial % 23);
        const int alphabet = 2 + trial % 3;
        const Bytes data = RandomBytes(n, static_cast<uint32_t>(rng()), alphabet);
        ASSERT_EQ(EncodeLz77(data).size(), BruteLz77Size(data)) << "trial " << trial;
        ++checked;
    }
    EXPECT_EQ(checked, 400);
}

TEST(BiosCompression, RleIsAsSmallAsEveryParse) {
    std::mt19937 rng(6);
    for (int trial = 0; trial < 400; ++trial) {
        const size_t n = static_cast<size_t>(trial % 300);
        Bytes data;
        // Runs of random lengths, so that run and literal blocks meet.
        while (data.size() < n) {
            // Odd trials use runs of 1 to 5, around the shortest run of 3; even ones go up to 140,
            // past the longest of 130.
            const size_t run = 1 + rng() % (trial % 2 ? 5 : 140);
            data.insert(data.end(), run, static_cast<uint8_t>(rng() % 3));
        }
        data.resize(n);
        ASSERT_EQ(EncodeRle(data).size(), BruteRleSize(data)) << "trial " << trial;
    }
}

TEST(BiosCompression, HuffmanIsAsSmallAsEveryCode) {
    std::mt19937 rng(8);
    // Bytes made of few nibbles, so both symbol sizes have small alphabets.
    const uint8_t pool[] = {0x00, 0x11, 0x12, 0x21, 0x13, 0x30, 0x22};
    for (int trial = 0; trial < 200; ++trial) {
        const size_t kinds = 1 + static_cast<size_t>(trial) % std::size(pool);
        // Always whole words, as BruteHuffmanSize needs, and at most 160 bytes.
        Bytes data(4 * (1 + rng() % 40));
        std::geometric_distribution<int> skewed(0.4);
        // Low indexes come up more often, which gives codes of unequal length. The remainder
        // limits the data to the first kinds entries, so at most 7 byte values and 4 nibbles
        // occur.
        for (uint8_t& b : data) b = pool[static_cast<size_t>(skewed(rng)) % kinds];
        SCOPED_TRACE(trial);
        const size_t four = BruteHuffmanSize(data, 4);
        const size_t eight = BruteHuffmanSize(data, 8);
        EXPECT_EQ(EncodeHuffman(data, 4)->size(), four);
        EXPECT_EQ(EncodeHuffman(data, 8)->size(), eight);
        // With no width given, the encoder has to keep the smaller of the two streams.
        EXPECT_EQ(EncodeHuffman(data).size(), std::min(four, eight));
    }
}

}  // namespace
}  // namespace tilvane
