#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace tilvane {

// The colours of one tile, as numbers below 256 given by the caller.
using ColourSet = std::bitset<256>;

// How hard the packing looks and what a bank holds.
struct BankPackingLimits {
    int capacity = 15;  // colours a bank holds besides colour 0
    // Banks the caller can use: the search looks for no more than this, and
    // past it stops at the first grouping.
    int mostBanks = 16;
    // Steps of the exact search; past them the best grouping found stands.
    // A count, not a time, so that a picture always gives the same banks.
    uint64_t searchSteps = 1'000'000;
    uint32_t seed = 0x5EED;  // of the shuffled greedy orders
};

// Every set in a bank whose colours together fit its capacity.
struct BankPacking {
    // For each set given, its bank. Banks are numbered in the order their first
    // set comes, so bank 0 holds set 0.
    std::vector<int> bankOfSet;
    int banks = 0;
    // No grouping takes fewer banks than this.
    int lowerBound = 0;
    // The search ran to its end or met the lower bound: banks is the fewest.
    bool fewest = false;
};

// Groups the sets into as few banks as it can find. Identical sets and sets
// inside another set share that set's bank. Bounds from the colour count and
// from sets that cannot share pairwise stop the work as soon as a grouping
// meets them. The first groupings come from greedy passes in several orders
// (largest first, most constrained first, shuffled), from merging the groups
// that share most colours, and from repacking the sets of one bank into the
// others; a depth-first search that tries each bank once and one new one then
// improves on them within limits.searchSteps. Every set must hold at most
// limits.capacity colours.
BankPacking PackColourSets(std::span<const ColourSet> sets, const BankPackingLimits& limits = {});

}  // namespace tilvane
