#include "codegen/compress/rle.h"

#include <deque>

#include "codegen/compress/compression.h"

namespace tilvane {

namespace {

constexpr uint8_t kRleType = 0x30;

// The smallest of key over a window of positions that slides towards the
// start: positions enter at the low end and leave at the high end.
class SlidingMinimum {
  public:
    template <typename Key>
    void Enter(size_t position, Key&& key) {
        while (!window.empty() && key(window.back()) >= key(position)) window.pop_back();
        window.push_back(position);
    }
    void DropAbove(size_t last) {
        while (!window.empty() && window.front() > last) window.pop_front();
    }
    bool Empty() const { return window.empty(); }
    size_t Best() const { return window.front(); }
    void Clear() { window.clear(); }

  private:
    std::deque<size_t> window;
};

}  // namespace

std::vector<uint8_t> EncodeRle(std::span<const uint8_t> data) {
    const size_t n = data.size();
    // The fewest bytes from each position to the end, and where its first
    // block ends. A literal block of i..j costs 1 + (j - i); a run 2.
    std::vector<uint64_t> cost(n + 1, 0);
    std::vector<size_t> next(n, 0);
    std::vector<uint8_t> isRun(n, 0);
    const auto literalKey = [&cost](size_t j) { return cost[j] + j; };
    const auto runKey = [&cost](size_t j) { return cost[j]; };
    SlidingMinimum literals;
    SlidingMinimum runs;
    size_t runEnd = n;  // the end of the run of equal bytes holding i
    for (size_t i = n; i-- > 0;) {
        literals.Enter(i + 1, literalKey);
        literals.DropAbove(i + kRleMaxLiteral);
        const size_t j = literals.Best();
        cost[i] = 1 + (j - i) + cost[j];
        next[i] = j;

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
                next[i] = r;
                isRun[i] = 1;
            }
        }
    }

    std::vector<uint8_t> stream;
    stream.reserve(4 + static_cast<size_t>(cost[0]) + 3);
    AppendBiosHeader(stream, kRleType, n);
    for (size_t i = 0; i < n; i = next[i]) {
        const size_t length = next[i] - i;
        if (isRun[i]) {
            stream.push_back(static_cast<uint8_t>(0x80u | (length - kRleMinRun)));
            stream.push_back(data[i]);
        } else {
            stream.push_back(static_cast<uint8_t>(length - 1));
            stream.insert(stream.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                          data.begin() + static_cast<std::ptrdiff_t>(next[i]));
        }
    }
    PadToWord(stream);
    return stream;
}

}  // namespace tilvane
