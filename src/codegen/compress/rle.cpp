#include "codegen/compress/rle.h"

#include <array>

#include "codegen/compress/compression.h"

namespace tilvane {

namespace {

constexpr uint8_t kRleType = 0x30;

// The smallest of key over a window of positions that slides towards the
// start: positions enter at the low end and leave at the high end. A window
// holds at most 130 positions, so a small ring serves as the queue.
class SlidingMinimum {
  public:
    template <typename Key>
    void Enter(size_t position, Key&& key) {
        while (back > front && key(At(back - 1)) >= key(position)) --back;
        ring[back++ % kRing] = position;
    }
    void DropAbove(size_t last) {
        while (back > front && At(front) > last) ++front;
    }
    size_t Best() const { return At(front); }
    void Clear() { front = back; }

  private:
    static constexpr size_t kRing = 256;
    size_t At(size_t k) const { return ring[k % kRing]; }

    std::array<size_t, kRing> ring{};
    size_t front = 0;
    size_t back = 0;
};

}  // namespace

std::vector<uint8_t> EncodeRle(std::span<const uint8_t> data) {
    const size_t n = data.size();
    // The fewest bytes from each position to the end (at most 2 a byte, so
    // 32 bits hold it), and the flag byte of its first block. A literal block
    // of i..j costs 1 + (j - i); a run 2.
    std::vector<uint32_t> cost(n + 1, 0);
    std::vector<uint8_t> flag(n, 0);
    const auto literalKey = [&cost](size_t j) { return uint64_t{cost[j]} + j; };
    const auto runKey = [&cost](size_t j) { return cost[j]; };
    SlidingMinimum literals;
    SlidingMinimum runs;
    size_t runEnd = n;  // the end of the run of equal bytes holding i
    for (size_t i = n; i-- > 0;) {
        literals.Enter(i + 1, literalKey);
        literals.DropAbove(i + kRleMaxLiteral);
        const size_t j = literals.Best();
        cost[i] = static_cast<uint32_t>(1 + (j - i) + cost[j]);
        flag[i] = static_cast<uint8_t>(j - i - 1);

        if (i + 1 >= n || data[i] != data[i + 1]) {
            runEnd = i + 1;
            runs.Clear();
        }
        if (i + kRleMinRun <= runEnd) {
            runs.Enter(i + kRleMinRun, runKey);
            runs.DropAbove(i + kRleMaxRun);
            const size_t r = runs.Best();
            if (2 + cost[r] < cost[i]) {
                cost[i] = 2 + cost[r];
                flag[i] = static_cast<uint8_t>(0x80u | (r - i - kRleMinRun));
            }
        }
    }

    std::vector<uint8_t> stream;
    stream.reserve(4 + static_cast<size_t>(cost[0]) + 3);
    AppendBiosHeader(stream, kRleType, n);
    for (size_t i = 0; i < n;) {
        stream.push_back(flag[i]);
        if (flag[i] & 0x80u) {
            stream.push_back(data[i]);
            i += (flag[i] & 0x7Fu) + kRleMinRun;
        } else {
            const size_t end = i + flag[i] + 1;
            stream.insert(stream.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                          data.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    PadToWord(stream);
    return stream;
}

}  // namespace tilvane
