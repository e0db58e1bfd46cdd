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

template <typename EachSymbol>
void ForEachSymbol(std::span<const uint8_t> data, size_t paddedSize, int symbolBits,
                   EachSymbol&& each) {
    for (size_t i = 0; i < paddedSize; ++i) {
        const uint8_t byte = i < data.size() ? data[i] : data.back();
        if (symbolBits == 8) {
            each(byte);
        } else {
            // The BIOS fills each word from its low bits: the low nibble first.
            each(byte & 15u);
            each(byte >> 4);
        }
    }
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeHuffman(std::span<const uint8_t> data, int symbolBits) {
    symbolBits = symbolBits == 4 ? 4 : 8;
    const size_t paddedSize = (data.size() + 3) / 4 * 4;
    std::vector<uint64_t> counts(size_t{1} << symbolBits, 0);
    ForEachSymbol(data, paddedSize, symbolBits, [&counts](unsigned s) { ++counts[s]; });

    const Tree tree = BuildTree(counts);
    std::optional<std::vector<int>> childPair = AssignPairs(tree, true);
    if (!childPair) childPair = AssignPairs(tree, false);
    if (!childPair) return std::nullopt;
    const std::vector<int>& pairs = *childPair;

    size_t pairCount = 1;
    for (const int p : pairs) pairCount = std::max(pairCount, static_cast<size_t>(p) + 1);
    // The bit stream starts on a word.
    const size_t tableSize = (2 * pairCount + 3) / 4 * 4;
    std::vector<uint8_t> stream;
    AppendBiosHeader(stream, static_cast<uint8_t>(0x20 | symbolBits), data.size());
    std::vector<uint8_t> table(tableSize, 0);
    table[0] = static_cast<uint8_t>(tableSize / 2 - 1);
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
    std::vector<Code> codes(counts.size());
    CollectCodes(tree, tree.root, {}, codes);
    BitWriter writer(stream);
    ForEachSymbol(data, paddedSize, symbolBits,
                  [&](unsigned s) { writer.Put(codes[s].bits, codes[s].length); });
    writer.Finish();
    return stream;
}

std::vector<uint8_t> EncodeHuffman(std::span<const uint8_t> data) {
    // Sixteen leaves always fit the table, so the 4-bit stream is always there.
    std::vector<uint8_t> four = *EncodeHuffman(data, 4);
    std::optional<std::vector<uint8_t>> eight = EncodeHuffman(data, 8);
    return eight && eight->size() < four.size() ? std::move(*eight) : std::move(four);
}

}  // namespace tilvane
