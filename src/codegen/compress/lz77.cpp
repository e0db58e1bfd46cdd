#include "codegen/compress/lz77.h"

#include <algorithm>
#include <cstddef>

#include "codegen/compress/compression.h"

namespace tilvane {

namespace {

constexpr uint8_t kLz77Type = 0x10;
// A literal block takes its flag bit and 8 bits; a copy its flag bit and 16.
constexpr uint32_t kLiteralBits = 9;
constexpr uint32_t kCopyBits = 17;
constexpr int kHashBits = 16;

struct Match {
    uint8_t length = 0;  // 0 when no copy of kLz77MinLength bytes is possible
    uint16_t distance = 0;
};

uint32_t Hash3(const uint8_t* p) {
    const uint32_t key =
        p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    return (key * 2654435761u) >> (32 - kHashBits);
}

// The longest copy at every position (the nearest distance that gives it),
// from hash chains over the last 4096 bytes: a shorter copy is a prefix of the
// longest one, so the parse can take any length up to it.
std::vector<Match> LongestMatches(std::span<const uint8_t> data) {
    const size_t n = data.size();
    std::vector<Match> matches(n);
    if (n < static_cast<size_t>(kLz77MinLength)) return matches;
    std::vector<int32_t> head(size_t{1} << kHashBits, -1);
    std::vector<int32_t> previous(n, -1);
    const uint8_t* bytes = data.data();
    for (size_t i = 0; i + kLz77MinLength <= n; ++i) {
        const uint32_t hash = Hash3(bytes + i);
        const int limit = static_cast<int>(std::min<size_t>(kLz77MaxLength, n - i));
        int best = 0;
        size_t bestDistance = 0;
        for (int32_t j = head[hash]; j >= 0; j = previous[static_cast<size_t>(j)]) {
            const size_t distance = i - static_cast<size_t>(j);
            if (distance > static_cast<size_t>(kLz77MaxDistance)) break;
            if (distance < static_cast<size_t>(kLz77MinDistance)) continue;
            const uint8_t* candidate = bytes + j;
            // Only a candidate that goes on past the best so far can beat it.
            if (best > 0 && candidate[best] != bytes[i + static_cast<size_t>(best)]) continue;
            int length = 0;
            while (length < limit && candidate[length] == bytes[i + static_cast<size_t>(length)])
                ++length;
            if (length > best) {
                best = length;
                bestDistance = distance;
                if (best == limit) break;
            }
        }
        if (best >= kLz77MinLength)
            matches[i] = {static_cast<uint8_t>(best), static_cast<uint16_t>(bestDistance)};
        previous[i] = head[hash];
        head[hash] = static_cast<int32_t>(i);
    }
    return matches;
}

}  // namespace

std::vector<uint8_t> EncodeLz77(std::span<const uint8_t> data) {
    const size_t n = data.size();
    const std::vector<Match> matches = LongestMatches(data);

    // The fewest bits from each position to the end. The flag bytes hold 8
    // blocks each, so ceil(blocks / 8) + literals + 2 * copies bytes follow from
    // 8 * (literals + 2 * copies) + blocks bits: the fewest bits give the
    // fewest bytes too.
    std::vector<uint64_t> cost(n + 1, 0);
    std::vector<uint8_t> step(n, 1);  // 1: a literal; otherwise the copy's length
    for (size_t i = n; i-- > 0;) {
        uint64_t best = kLiteralBits + cost[i + 1];
        uint8_t bestStep = 1;
        for (int length = kLz77MinLength; length <= matches[i].length; ++length) {
            const uint64_t c = kCopyBits + cost[i + static_cast<size_t>(length)];
            if (c < best) {
                best = c;
                bestStep = static_cast<uint8_t>(length);
            }
        }
        cost[i] = best;
        step[i] = bestStep;
    }

    std::vector<uint8_t> stream;
    stream.reserve(4 + static_cast<size_t>(cost[0] / 8) + 8);
    AppendBiosHeader(stream, kLz77Type, n);
    size_t flagAt = 0;
    int blocksInFlag = 8;
    for (size_t i = 0; i < n;) {
        if (blocksInFlag == 8) {
            flagAt = stream.size();
            stream.push_back(0);
            blocksInFlag = 0;
        }
        const uint8_t length = step[i];
        if (length == 1) {
            stream.push_back(data[i]);
        } else {
            stream[flagAt] = static_cast<uint8_t>(stream[flagAt] | (0x80u >> blocksInFlag));
            const unsigned field = static_cast<unsigned>(length - kLz77MinLength) << 12 |
                                   static_cast<unsigned>(matches[i].distance - 1);
            stream.push_back(static_cast<uint8_t>(field >> 8));
            stream.push_back(static_cast<uint8_t>(field & 0xFFu));
        }
        ++blocksInFlag;
        i += length;
    }
    PadToWord(stream);
    return stream;
}

}  // namespace tilvane
