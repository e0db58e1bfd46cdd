#include "codegen/compress/lz77.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "codegen/compress/compression.h"

namespace tilvane {

namespace {

constexpr uint8_t kLz77Type = 0x10;
// A literal block takes its flag bit and 8 bits; a copy its flag bit and 16.
constexpr uint32_t kLiteralBits = 9;
constexpr uint32_t kCopyBits = 17;
constexpr int kHashBits = 12;
// Positions older than the window are never followed, so each chain keeps
// only the last kRing positions.
constexpr size_t kRing = 8192;
constexpr int kLengths = kLz77MaxLength - kLz77MinLength + 1;

struct Match {
    uint8_t length = 0;  // 0 when no copy of kLz77MinLength bytes is possible
    uint16_t distance = 0;
};

// For every copy length, a hash chain of the positions whose next bytes of
// that length hash alike: whether a copy of a length exists is then a walk
// of a step or two, and the longest copy at the next position is at least one
// shorter (the same copy, one byte on), so few lengths are tried at each.
class MatchFinder {
  public:
    explicit MatchFinder(std::span<const uint8_t> data)
        : size(data.size()),
          bytes(data.size() + kPadding, 0),
          heads(static_cast<size_t>(kLengths) << kHashBits, -1),
          previous(static_cast<size_t>(kLengths) * kRing, -1) {
        std::copy(data.begin(), data.end(), bytes.begin());
    }

    // The nearest earlier position within reach whose next length bytes
    // equal those at i, or -1.
    int64_t Find(size_t i, int length) const {
        const size_t level = static_cast<size_t>(length - kLz77MinLength);
        const Words at = WordsAt(i, length);
        int64_t p = heads[level << kHashBits | Bucket(at)];
        while (p >= 0) {
            const size_t distance = i - static_cast<size_t>(p);
            if (distance > static_cast<size_t>(kLz77MaxDistance)) return -1;
            if (distance >= static_cast<size_t>(kLz77MinDistance) &&
                WordsAt(static_cast<size_t>(p), length) == at)
                return p;
            p = previous[level * kRing + static_cast<size_t>(p) % kRing];
        }
        return -1;
    }

    void Insert(size_t i) {
        const int longest = static_cast<int>(std::min<size_t>(kLz77MaxLength, size - i));
        const uint64_t a = Load(i);
        const uint64_t b = Load(i + 8);
        const uint64_t c = Load(i + 16);
        for (int length = kLz77MinLength; length <= longest; ++length) {
            const size_t level = static_cast<size_t>(length - kLz77MinLength);
            int32_t& head = heads[level << kHashBits | Bucket({Low(a, length), Low(b, length - 8),
                                                               Low(c, length - 16)})];
            previous[level * kRing + i % kRing] = head;
            head = static_cast<int32_t>(i);
        }
    }

  private:
    // The bytes read past the end as whole words.
    static constexpr size_t kPadding = 24;

    // The next length bytes (at most 18) at a position, as three words with
    // the bytes beyond length cleared.
    struct Words {
        uint64_t a, b, c;
        friend bool operator==(const Words&, const Words&) = default;
    };

    static uint64_t Low(uint64_t word, int count) {
        if (count <= 0) return 0;
        if (count >= 8) return word;
        return word & ((uint64_t{1} << (8 * count)) - 1);
    }

    uint64_t Load(size_t at) const {
        uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return word;
    }

    Words WordsAt(size_t i, int length) const {
        return {Low(Load(i), length), Low(Load(i + 8), length - 8), Low(Load(i + 16), length - 16)};
    }

    // Each level has its own table, so the length needs no part in the hash.
    static size_t Bucket(const Words& w) {
        const uint64_t h =
            (w.a * 0x9E3779B97F4A7C15u) ^ (w.b * 0xC2B2AE3D27D4EB4Fu) ^ (w.c * 0x165667B19E3779F9u);
        return static_cast<size_t>(h >> (64 - kHashBits));
    }

    size_t size;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> heads;
    std::vector<int32_t> previous;
};

// The longest copy at every position (the nearest distance that gives it):
// a shorter copy is a prefix of the longest one, so the parse can take any
// length up to it.
std::vector<Match> LongestMatches(std::span<const uint8_t> data) {
    const size_t n = data.size();
    std::vector<Match> matches(n);
    MatchFinder finder(data);
    int known = 0;  // a copy this long exists at i (one less than at i - 1)
    for (size_t i = 0; i + kLz77MinLength <= n; ++i) {
        const int limit = static_cast<int>(std::min<size_t>(kLz77MaxLength, n - i));
        int best = 0;
        int64_t from = -1;
        for (int length = std::max(known, kLz77MinLength); length <= limit; ++length) {
            const int64_t p = finder.Find(i, length);
            if (p < 0) break;
            best = length;
            from = p;
        }
        if (from >= 0)
            matches[i] = {static_cast<uint8_t>(best),
                          static_cast<uint16_t>(i - static_cast<size_t>(from))};
        known = best > 0 ? best - 1 : 0;
        finder.Insert(i);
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
    // fewest bytes too. At most 9 bits a byte: 32 bits hold them.
    std::vector<uint32_t> cost(n + 1, 0);
    std::vector<uint8_t> step(n, 1);  // 1: a literal; otherwise the copy's length
    for (size_t i = n; i-- > 0;) {
        uint32_t best = kLiteralBits + cost[i + 1];
        uint8_t bestStep = 1;
        for (int length = kLz77MinLength; length <= matches[i].length; ++length) {
            const uint32_t c = kCopyBits + cost[i + static_cast<size_t>(length)];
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
