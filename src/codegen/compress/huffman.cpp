#include "codegen/compress/huffman.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <utility>

#include "codegen/compress/compression.h"

namespace tilvane {

namespace {

// A node reaches the pair of its children with 6 bits: 0 is the next pair.
constexpr int kMaxPairOffset = 63;

struct Node {
    int left = -1;  // both -1 for a leaf
    int right = -1;
    int symbol = 0;
    bool Leaf() const { return left < 0; }
};

struct Tree {
    std::vector<Node> nodes;
    int root = -1;
};

// A Huffman tree over the symbols that occur (with a second, unused one when
// only one does: the root needs two children).
Tree BuildTree(const std::vector<uint64_t>& counts) {
    Tree tree;
    using Entry = std::pair<uint64_t, int>;  // weight, node; ties go to the older node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (size_t s = 0; s < counts.size(); ++s) {
        if (counts[s] == 0) continue;
        tree.nodes.push_back({-1, -1, static_cast<int>(s)});
        queue.push({counts[s], static_cast<int>(tree.nodes.size() - 1)});
    }
    while (queue.size() < 2) {
        const int used = tree.nodes.empty() ? -1 : tree.nodes.front().symbol;
        tree.nodes.push_back({-1, -1, used == 0 ? 1 : 0});
        queue.push({0, static_cast<int>(tree.nodes.size() - 1)});
    }
    while (queue.size() > 1) {
        const Entry a = queue.top();
        queue.pop();
        const Entry b = queue.top();
        queue.pop();
        tree.nodes.push_back({a.second, b.second, 0});
        queue.push({a.first + b.first, static_cast<int>(tree.nodes.size() - 1)});
    }
    tree.root = queue.top().second;
    return tree;
}

// Which pair of the table holds each internal node's children: pair 0 is the
// size byte and the root, and a node in pair p needs its children in pair
// p + 1 to p + 64. Pairs are handed out in order to the waiting nodes; a node
// waits at most until its deadline. Taking the newest waiting node first
// finishes subtrees and keeps few nodes waiting; the oldest is taken instead
// whenever the newest would make another miss its deadline. Nothing when
// that fails.
std::optional<std::vector<int>> AssignPairs(const Tree& tree, bool newestFirst) {
    std::vector<int> childPair(tree.nodes.size(), -1);
    struct Waiting {
        int node;
        int deadline;
    };
    std::deque<Waiting> waiting;  // oldest first, so deadlines rise
    waiting.push_back({tree.root, kMaxPairOffset + 1});
    for (int pair = 1; !waiting.empty(); ++pair) {
        bool takeNewest = newestFirst && waiting.size() > 1;
        if (takeNewest) {
            // The others then get the pairs after this one, oldest first.
            for (size_t k = 0; k + 1 < waiting.size(); ++k) {
                if (pair + 1 + static_cast<int>(k) > waiting[k].deadline) {
                    takeNewest = false;
                    break;
                }
            }
        }
        Waiting taken;
        if (takeNewest) {
            taken = waiting.back();
            waiting.pop_back();
        } else {
            taken = waiting.front();
            waiting.pop_front();
        }
        if (pair > taken.deadline) return std::nullopt;
        childPair[static_cast<size_t>(taken.node)] = pair;
        const Node& node = tree.nodes[static_cast<size_t>(taken.node)];
        for (const int child : {node.left, node.right}) {
            if (!tree.nodes[static_cast<size_t>(child)].Leaf())
                waiting.push_back({child, pair + kMaxPairOffset + 1});
        }
    }
    return childPair;
}

struct Code {
    uint64_t bits = 0;
    int length = 0;
};

void CollectCodes(const Tree& tree, int node, Code code, std::vector<Code>& codes) {
    // Deep trees come only from skewed counts; the depth stays far below
    // what would strain the stack (a few dozen levels for 16 MB).
    const Node& n = tree.nodes[static_cast<size_t>(node)];
    if (n.Leaf()) {
        codes[static_cast<size_t>(n.symbol)] = code;
        return;
    }
    CollectCodes(tree, n.left, {code.bits << 1, code.length + 1}, codes);
    CollectCodes(tree, n.right, {code.bits << 1 | 1u, code.length + 1}, codes);
}

class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& stream) : stream(stream) {}

    void Put(uint64_t bits, int length) {
        while (length > 32) {
            length -= 32;
            Put(bits >> length & 0xFFFFFFFFu, 32);
        }
        pending = pending << length | (bits & ((uint64_t{1} << length) - 1));
        count += length;
        if (count >= 32) {
            count -= 32;
            Word(static_cast<uint32_t>(pending >> count));
        }
    }
    // The last word, its unused low bits 0.
    void Finish() {
        if (count > 0) Word(static_cast<uint32_t>(pending << (32 - count)));
        count = 0;
    }

  private:
    void Word(uint32_t word) {
        for (int b = 0; b < 4; ++b) stream.push_back(static_cast<uint8_t>(word >> (8 * b)));
    }

    std::vector<uint8_t>& stream;
    uint64_t pending = 0;
    int count = 0;
};

// The counts of the symbols the stream holds: the data, filled up to a word
// with its last byte; a 4-bit symbol count takes both nibbles of each byte.
std::vector<uint64_t> SymbolCounts(std::span<const uint8_t> data, int symbolBits) {
    std::array<uint64_t, 256> bytes{};
    for (const uint8_t b : data) ++bytes[b];
    if (!data.empty()) bytes[data.back()] += (4 - data.size() % 4) % 4;
    if (symbolBits == 8) return {bytes.begin(), bytes.end()};
    std::vector<uint64_t> nibbles(16, 0);
    for (size_t b = 0; b < 256; ++b) {
        nibbles[b & 15] += bytes[b];
        nibbles[b >> 4] += bytes[b];
    }
    return nibbles;
}

// A tree laid out in its table, and what the whole stream will take.
struct Plan {
    int symbolBits = 8;
    std::vector<uint64_t> counts;
    Tree tree;
    std::vector<int> pairs;
    std::vector<Code> codes;
    size_t tableSize = 0;
    size_t streamSize = 0;
};

std::optional<Plan> MakePlan(std::span<const uint8_t> data, int symbolBits) {
    Plan plan;
    plan.symbolBits = symbolBits;
    plan.counts = SymbolCounts(data, symbolBits);
    plan.tree = BuildTree(plan.counts);
    std::optional<std::vector<int>> childPair = AssignPairs(plan.tree, true);
    if (!childPair) childPair = AssignPairs(plan.tree, false);
    if (!childPair) return std::nullopt;
    plan.pairs = std::move(*childPair);
    size_t pairCount = 1;
    for (const int p : plan.pairs) pairCount = std::max(pairCount, static_cast<size_t>(p) + 1);
    // The bit stream starts on a word.
    plan.tableSize = (2 * pairCount + 3) / 4 * 4;
    plan.codes.resize(plan.counts.size());
    CollectCodes(plan.tree, plan.tree.root, {}, plan.codes);
    uint64_t bits = 0;
    for (size_t s = 0; s < plan.counts.size(); ++s)
        bits += plan.counts[s] * static_cast<uint64_t>(plan.codes[s].length);
    plan.streamSize = 4 + plan.tableSize + static_cast<size_t>((bits + 31) / 32 * 4);
    return plan;
}

std::vector<uint8_t> Write(const Plan& plan, std::span<const uint8_t> data) {
    const Tree& tree = plan.tree;
    const std::vector<int>& pairs = plan.pairs;
    std::vector<uint8_t> stream;
    stream.reserve(plan.streamSize);
    AppendBiosHeader(stream, static_cast<uint8_t>(0x20 | plan.symbolBits), data.size());
    std::vector<uint8_t> table(plan.tableSize, 0);
    table[0] = static_cast<uint8_t>(plan.tableSize / 2 - 1);
    const auto place = [&](int node, size_t at) {
        const Node& n = tree.nodes[static_cast<size_t>(node)];
        if (n.Leaf()) {
            table[at] = static_cast<uint8_t>(n.symbol);
            return;
        }
        const int p = pairs[static_cast<size_t>(node)];
        uint8_t value = static_cast<uint8_t>((p - static_cast<int>(at / 2) - 1) & kMaxPairOffset);
        if (tree.nodes[static_cast<size_t>(n.left)].Leaf()) value |= 0x80;
        if (tree.nodes[static_cast<size_t>(n.right)].Leaf()) value |= 0x40;
        table[at] = value;
    };
    place(tree.root, 1);
    for (size_t node = 0; node < tree.nodes.size(); ++node) {
        const Node& n = tree.nodes[node];
        if (n.Leaf()) continue;
        const auto at = static_cast<size_t>(2 * pairs[node]);
        place(n.left, at);
        place(n.right, at + 1);
    }
    stream.insert(stream.end(), table.begin(), table.end());
    if (data.empty()) return stream;

    // Each byte's code: its own, or its low nibble's then its high nibble's
    // (the BIOS fills each word from its low bits).
    std::array<Code, 256> byteCodes;
    for (size_t b = 0; b < 256; ++b) {
        if (plan.symbolBits == 8) {
            byteCodes[b] = plan.codes[b];
            continue;
        }
        const Code& low = plan.codes[b & 15];
        const Code& high = plan.codes[b >> 4];
        byteCodes[b] = low.length + high.length <= 64
                           ? Code{low.bits << high.length | high.bits, low.length + high.length}
                           : Code{};
    }
    BitWriter writer(stream);
    const size_t paddedSize = (data.size() + 3) / 4 * 4;
    for (size_t i = 0; i < paddedSize; ++i) {
        const uint8_t byte = i < data.size() ? data[i] : data.back();
        const Code& code = byteCodes[byte];
        if (code.length > 0) {
            writer.Put(code.bits, code.length);
        } else {
            // Two codes too long to join (only from counts like Fibonacci's).
            writer.Put(plan.codes[byte & 15].bits, plan.codes[byte & 15].length);
            writer.Put(plan.codes[byte >> 4].bits, plan.codes[byte >> 4].length);
        }
    }
    writer.Finish();
    return stream;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeHuffman(std::span<const uint8_t> data, int symbolBits) {
    const std::optional<Plan> plan = MakePlan(data, symbolBits == 4 ? 4 : 8);
    if (!plan) return std::nullopt;
    return Write(*plan, data);
}

std::vector<uint8_t> EncodeHuffman(std::span<const uint8_t> data) {
    // Sixteen leaves always fit the table, so the 4-bit stream is always there.
    const Plan four = *MakePlan(data, 4);
    const std::optional<Plan> eight = MakePlan(data, 8);
    return Write(eight && eight->streamSize < four.streamSize ? *eight : four, data);
}

}  // namespace tilvane
