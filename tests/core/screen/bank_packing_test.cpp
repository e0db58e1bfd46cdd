#include "core/screen/bank_packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tilvane {
namespace {

ColourSet Range(int first, int count) {
    ColourSet set;
    for (int c = first; c < first + count; ++c) set.set(static_cast<size_t>(c));
    return set;
}

// Each set first into the first bank it fits, in the order given: what a
// single greedy pass does.
int FirstFitBanks(const std::vector<ColourSet>& sets) {
    std::vector<ColourSet> banks;
    for (const ColourSet& set : sets) {
        auto bank = std::find_if(banks.begin(), banks.end(),
                                 [&](const ColourSet& b) { return (b | set).count() <= 15; });
        if (bank == banks.end())
            banks.push_back(set);
        else
            *bank |= set;
    }
    return static_cast<int>(banks.size());
}

// Every set has a bank below the count, every bank is used and holds at most
// 15 colours, equal sets share a bank, and banks are numbered by first use.
void ExpectAValidPacking(const std::vector<ColourSet>& sets, const BankPacking& packing) {
    ASSERT_EQ(packing.bankOfSet.size(), sets.size());
    std::vector<ColourSet> banks(static_cast<size_t>(packing.banks));
    int nextNew = 0;
    std::map<std::string, int> bankOfEqual;
    for (size_t i = 0; i < sets.size(); ++i) {
        const int bank = packing.bankOfSet[i];
        ASSERT_GE(bank, 0);
        ASSERT_LT(bank, packing.banks);
        ASSERT_LE(bank, nextNew) << "banks numbered by their first set";
        if (bank == nextNew) ++nextNew;
        banks[static_cast<size_t>(bank)] |= sets[i];
        const auto [equal, added] = bankOfEqual.try_emplace(sets[i].to_string(), bank);
        EXPECT_EQ(equal->second, bank) << "equal sets in one bank, set " << i;
    }
    EXPECT_EQ(nextNew, packing.banks) << "every bank used";
    for (size_t b = 0; b < banks.size(); ++b) EXPECT_LE(banks[b].count(), 15u) << "bank " << b;
    EXPECT_LE(packing.lowerBound, packing.banks);
}

struct KnownCase {
    const char* what;
    std::vector<ColourSet> sets;
    int fewest;
};

// Groups of 15 colours, each shown by a tile of its first six and one of its
// other nine. The picture shows the tiles of six first, group after group:
// two of them fit one bank, so a pass in picture order pairs them, and then
// no tile of nine fits beside a pair.
std::vector<ColourSet> SixesThenNines(int groups) {
    std::vector<ColourSet> sets;
    for (int g = 0; g < groups; ++g) sets.push_back(Range(g * 15, 6));
    for (int g = 0; g < groups; ++g) sets.push_back(Range(g * 15 + 6, 9));
    return sets;
}

// Groups of 15 that share colours with the next group, each tile a set of one
// group: the total colour count allows fewer banks than the groups need.
std::vector<ColourSet> OverlappingGroups(int groups, int shared, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<ColourSet> sets;
    for (int g = 0; g < groups; ++g) {
        const int first = g * (15 - shared);
        sets.push_back(Range(first, 15));  // the whole group, so it needs a bank of its own
        for (int t = 0; t < 40; ++t) {
            ColourSet set;
            const int size = 2 + static_cast<int>(random() % 10);
            while (static_cast<int>(set.count()) < size) set.set(first + random() % 15);
            sets.push_back(set);
        }
    }
    std::shuffle(sets.begin(), sets.end(), random);
    return sets;
}

std::vector<KnownCase> KnownCases() {
    std::vector<KnownCase> cases;
    cases.push_back({"nothing", {}, 0});
    cases.push_back({"the blank tile alone", {ColourSet{}}, 1});
    cases.push_back({"one full bank", {Range(0, 15), Range(3, 4), ColourSet{}}, 1});
    cases.push_back({"two groups, sixes first", SixesThenNines(2), 2});
    cases.push_back({"six groups, sixes first", SixesThenNines(6), 6});
    // Sets of ten that pairwise share only four: no two fit one bank, though
    // their 18 colours would fill two.
    cases.push_back({"three sets no two of which fit together",
                     {Range(0, 10), Range(6, 10), Range(0, 4) | Range(12, 6)},
                     3});
    cases.push_back({"eight overlapping groups", OverlappingGroups(8, 5, 3), 8});
    // Sixteen groups of 15 disjoint colours: 240 colours, 16 banks exactly.
    std::vector<ColourSet> sixteen;
    std::mt19937 random(7);
    for (int t = 0; t < 1024; ++t) {
        const int group = t % 16;
        ColourSet set;
        const int size = t < 16 ? 15 : 1 + static_cast<int>(random() % 15);
        while (static_cast<int>(set.count()) < size) set.set(group * 15 + random() % 15);
        sixteen.push_back(set);
    }
    cases.push_back({"1024 tiles of sixteen disjoint groups", sixteen, 16});
    return cases;
}

TEST(BankPacking, FindsTheFewestBanksOfPicturesBuiltToNeedThem) {
    for (const KnownCase& c : KnownCases()) {
        SCOPED_TRACE(c.what);
        const BankPacking packing = PackColourSets(c.sets);
        ExpectAValidPacking(c.sets, packing);
        EXPECT_EQ(packing.banks, c.fewest);
        EXPECT_TRUE(packing.fewest);
    }
}

// The cases where packing in picture order goes wrong: the search does not.
TEST(BankPacking, ASinglePassInPictureOrderNeedsMoreBanksThanTheSearchFinds) {
    const std::vector<ColourSet> two = SixesThenNines(2);
    EXPECT_EQ(FirstFitBanks(two), 3);
    EXPECT_EQ(PackColourSets(two).banks, 2);
    const std::vector<ColourSet> six = SixesThenNines(6);
    EXPECT_EQ(FirstFitBanks(six), 9);
    EXPECT_EQ(PackColourSets(six).banks, 6);
}

// Tiles drawn from P random banks of 15 out of 40 colours fit P banks at
// most; the packing may find fewer.
TEST(BankPacking, TilesDrawnFromRandomBanksTakeAtMostThatMany) {
    for (const int p : {2, 3, 4, 6, 9, 16}) {
        SCOPED_TRACE("banks: " + std::to_string(p));
        std::mt19937 random(static_cast<uint32_t>(p) * 101);
        std::vector<std::vector<int>> banks(static_cast<size_t>(p));
        for (auto& bank : banks) {
            std::vector<int> colours(p == 16 ? 240 : 40);
            for (size_t c = 0; c < colours.size(); ++c) colours[c] = static_cast<int>(c);
            std::shuffle(colours.begin(), colours.end(), random);
            bank.assign(colours.begin(), colours.begin() + 15);
        }
        std::vector<ColourSet> sets;
        for (int t = 0; t < 1024; ++t) {
            const auto& bank = banks[random() % static_cast<uint32_t>(p)];
            ColourSet set;
            const int size = 1 + static_cast<int>(random() % 15);
            while (static_cast<int>(set.count()) < size)
                set.set(static_cast<size_t>(bank[random() % 15]));
            sets.push_back(set);
        }
        const BankPacking packing = PackColourSets(sets);
        ExpectAValidPacking(sets, packing);
        EXPECT_LE(packing.banks, p);
    }
}

// Small tiles (two to six colours) from banks that share most of their
// colours: most tiles fit several banks, and a pass that packs tile by tile
// mixes the banks; grouping the tiles that share most first finds them again.
TEST(BankPacking, SmallTilesFromOverlappingBanksTakeAtMostThatMany) {
    BankPackingLimits limits;
    limits.searchSteps = 20'000;
    for (const int p : {4, 8, 12}) {
        SCOPED_TRACE("banks: " + std::to_string(p));
        std::mt19937 random(32 + static_cast<uint32_t>(p));
        std::vector<std::vector<int>> banks(static_cast<size_t>(p));
        for (auto& bank : banks) {
            std::vector<int> colours(60);
            for (size_t c = 0; c < colours.size(); ++c) colours[c] = static_cast<int>(c);
            std::shuffle(colours.begin(), colours.end(), random);
            bank.assign(colours.begin(), colours.begin() + 15);
        }
        std::vector<ColourSet> sets;
        for (int t = 0; t < 600; ++t) {
            const auto& bank = banks[random() % static_cast<uint32_t>(p)];
            ColourSet set;
            const int size = 2 + static_cast<int>(random() % 5);
            while (static_cast<int>(set.count()) < size)
                set.set(static_cast<size_t>(bank[random() % 15]));
            sets.push_back(set);
        }
        const BankPacking packing = PackColourSets(sets, limits);
        ExpectAValidPacking(sets, packing);
        EXPECT_LE(packing.banks, p);
    }
}

TEST(BankPacking, TheSameSetsGiveTheSameBanksEveryTime) {
    const std::vector<ColourSet> sets = OverlappingGroups(6, 7, 11);
    const BankPacking first = PackColourSets(sets);
    ExpectAValidPacking(sets, first);
    EXPECT_EQ(PackColourSets(sets).bankOfSet, first.bankOfSet);
}

// With no steps to search, the greedy grouping stands and is not called the
// fewest unless it meets the bound.
TEST(BankPacking, ASearchCutShortSaysSo) {
    BankPackingLimits limits;
    limits.searchSteps = 0;
    const std::vector<ColourSet> sets = {Range(0, 10), Range(6, 10), Range(0, 4) | Range(12, 6),
                                         Range(20, 8), Range(28, 8)};
    const BankPacking packing = PackColourSets(sets, limits);
    ExpectAValidPacking(sets, packing);
    EXPECT_EQ(packing.banks == packing.lowerBound, packing.fewest);
}

// Five tiles of six colours each, none shared: any two fit a bank, no three
// do, so they take three banks, though their 30 colours would fill two. Only
// the search to its end tells that three are the fewest.
TEST(BankPacking, TheSearchProvesTheFewestWhereTheBoundsFallShort) {
    std::vector<ColourSet> sets;
    for (int t = 0; t < 5; ++t) sets.push_back(Range(t * 6, 6));
    BankPackingLimits greedyOnly;
    greedyOnly.searchSteps = 0;
    const BankPacking greedy = PackColourSets(sets, greedyOnly);
    ExpectAValidPacking(sets, greedy);
    EXPECT_EQ(greedy.banks, 3);
    EXPECT_EQ(greedy.lowerBound, 2);
    EXPECT_FALSE(greedy.fewest);
    const BankPacking searched = PackColourSets(sets);
    EXPECT_EQ(searched.banks, 3);
    EXPECT_TRUE(searched.fewest);
}

// Nothing within the banks allowed: the search to its end says so.
TEST(BankPacking, TooFewBanksAllowedIsProvenSo) {
    std::vector<ColourSet> sets;
    for (int t = 0; t < 5; ++t) sets.push_back(Range(t * 6, 6));
    BankPackingLimits two;
    two.mostBanks = 2;
    const BankPacking packing = PackColourSets(sets, two);
    ExpectAValidPacking(sets, packing);
    EXPECT_EQ(packing.banks, 3);
    EXPECT_EQ(packing.lowerBound, 3);
    EXPECT_TRUE(packing.fewest);
}

}  // namespace
}  // namespace tilvane
