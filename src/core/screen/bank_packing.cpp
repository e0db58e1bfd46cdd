#include "core/screen/bank_packing.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>
#include <unordered_map>

namespace tilvane {

namespace {

struct SetHash {
    size_t operator()(const ColourSet& set) const { return std::hash<ColourSet>()(set); }
};

int Size(const ColourSet& set) {
    return static_cast<int>(set.count());
}

// The sets the search works on: distinct, none inside another, largest first.
struct Reduced {
    std::vector<ColourSet> sets;
    std::vector<int> reducedOfInput;  // for each input set, the reduced set holding it
};

Reduced Reduce(std::span<const ColourSet> input) {
    std::vector<ColourSet> distinct;
    std::vector<int> distinctOfInput(input.size());
    std::unordered_map<ColourSet, int, SetHash> seen;
    for (size_t i = 0; i < input.size(); ++i) {
        const auto [found, added] = seen.try_emplace(input[i], static_cast<int>(distinct.size()));
        if (added) distinct.push_back(input[i]);
        distinctOfInput[i] = found->second;
    }
    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Size(distinct[static_cast<size_t>(a)]) > Size(distinct[static_cast<size_t>(b)]);
    });

    // Each distinct set goes where the first larger set holding it goes.
    Reduced reduced;
    std::vector<int> keptOfDistinct(distinct.size(), -1);
    for (const int d : order) {
        const ColourSet& set = distinct[static_cast<size_t>(d)];
        for (size_t k = 0; k < reduced.sets.size(); ++k) {
            if ((set & ~reduced.sets[k]).none()) {
                keptOfDistinct[static_cast<size_t>(d)] = static_cast<int>(k);
                break;
            }
        }
        if (keptOfDistinct[static_cast<size_t>(d)] >= 0) continue;
        keptOfDistinct[static_cast<size_t>(d)] = static_cast<int>(reduced.sets.size());
        reduced.sets.push_back(set);
    }
    reduced.reducedOfInput.resize(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        reduced.reducedOfInput[i] = keptOfDistinct[static_cast<size_t>(distinctOfInput[i])];
    return reduced;
}

int CeilDiv(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

// Sets of which no two fit one bank each need a bank of their own.
int IncompatibleSets(const std::vector<ColourSet>& sets, int capacity) {
    int best = sets.empty() ? 0 : 1;
    const size_t starts = std::min<size_t>(sets.size(), 32);
    for (size_t start = 0; start < starts; ++start) {
        std::vector<size_t> clique{start};
        for (size_t i = 0; i < sets.size(); ++i) {
            if (i == start) continue;
            const bool apart = std::all_of(clique.begin(), clique.end(), [&](size_t c) {
                return Size(sets[i] | sets[c]) > capacity;
            });
            if (apart) clique.push_back(i);
        }
        best = std::max(best, static_cast<int>(clique.size()));
    }
    return best;
}

struct Grouping {
    std::vector<int> binOf;  // per reduced set
    std::vector<ColourSet> bins;
};

// Each set, in the order given, into the open bank it shares most colours
// with (the one left smallest on a tie); a new bank when none has room, or,
// with openOnNoOverlap, when it shares nothing with any.
Grouping Greedy(const std::vector<ColourSet>& sets, const std::vector<int>& order, int capacity,
                bool openOnNoOverlap) {
    Grouping g;
    g.binOf.assign(sets.size(), -1);
    for (const int s : order) {
        const ColourSet& set = sets[static_cast<size_t>(s)];
        int chosen = -1;
        int bestOverlap = -1;
        int bestUnion = 0;
        for (size_t b = 0; b < g.bins.size(); ++b) {
            const int together = Size(g.bins[b] | set);
            if (together > capacity) continue;
            const int overlap = Size(g.bins[b] & set);
            if (overlap > bestOverlap || (overlap == bestOverlap && together < bestUnion)) {
                chosen = static_cast<int>(b);
                bestOverlap = overlap;
                bestUnion = together;
            }
        }
        if (chosen < 0 || (openOnNoOverlap && bestOverlap == 0)) {
            chosen = static_cast<int>(g.bins.size());
            g.bins.emplace_back();
        }
        g.bins[static_cast<size_t>(chosen)] |= set;
        g.binOf[static_cast<size_t>(s)] = chosen;
    }
    return g;
}

// The set with the fewest open banks it fits goes next (the largest among
// them), into the one it shares most colours with, or into a new bank when it
// fits none: the sets that constrain most decide the banks before the easy
// ones fill them. Gives up (no banks) past 64 banks.
Grouping FewestChoicesFirst(const std::vector<ColourSet>& sets, int capacity) {
    Grouping g;
    g.binOf.assign(sets.size(), -1);
    std::vector<uint64_t> fits(sets.size(), 0);  // a bit per open bank
    const auto refit = [&](size_t b) {
        for (size_t s = 0; s < sets.size(); ++s) {
            if (g.binOf[s] >= 0) continue;
            if (Size(g.bins[b] | sets[s]) <= capacity)
                fits[s] |= uint64_t{1} << b;
            else
                fits[s] &= ~(uint64_t{1} << b);
        }
    };
    for (size_t placed = 0; placed < sets.size(); ++placed) {
        size_t next = sets.size();
        int nextChoices = 0;
        for (size_t s = 0; s < sets.size(); ++s) {
            if (g.binOf[s] >= 0) continue;
            const int choices = std::popcount(fits[s]);
            if (next == sets.size() || choices < nextChoices ||
                (choices == nextChoices && Size(sets[s]) > Size(sets[next]))) {
                next = s;
                nextChoices = choices;
            }
        }
        int chosen = -1;
        int bestOverlap = -1;
        for (size_t b = 0; b < g.bins.size(); ++b) {
            if ((fits[next] >> b & 1) == 0) continue;
            const int overlap = Size(g.bins[b] & sets[next]);
            if (overlap > bestOverlap) {
                chosen = static_cast<int>(b);
                bestOverlap = overlap;
            }
        }
        if (chosen < 0) {
            if (g.bins.size() == 64) return {};
            chosen = static_cast<int>(g.bins.size());
            g.bins.emplace_back();
        }
        g.bins[static_cast<size_t>(chosen)] |= sets[next];
        g.binOf[next] = chosen;
        refit(static_cast<size_t>(chosen));
    }
    return g;
}

// Groups merged two at a time, always the two that share most colours (the
// smaller union on a tie) and still fit one bank, until no two fit: sets drawn
// from one bank keep finding each other before they mix with another's.
Grouping MergeClosest(const std::vector<ColourSet>& sets, int capacity, int rule) {
    const size_t n = sets.size();
    std::vector<ColourSet> groups = sets;
    std::vector<int> groupOf(n);
    std::iota(groupOf.begin(), groupOf.end(), 0);
    std::vector<bool> alive(n, true);
    // Higher is closer; below 0 the two do not fit one bank.
    const auto closeness = [&](size_t a, size_t b) {
        const int together = Size(groups[a] | groups[b]);
        if (together > capacity) return -1;
        const int shared = Size(groups[a] & groups[b]);
        if (rule == 1) return shared * 1024 / together;
        if (rule == 2) return 64 - (together - std::max(Size(groups[a]), Size(groups[b])));
        return shared * 64 + (capacity - together);
    };
    std::vector<int> partner(n, -1);
    std::vector<int> best(n, -1);
    const auto findPartner = [&](size_t a) {
        partner[a] = -1;
        best[a] = -1;
        for (size_t b = 0; b < n; ++b) {
            if (b == a || !alive[b]) continue;
            const int c = closeness(a, b);
            if (c > best[a]) {
                best[a] = c;
                partner[a] = static_cast<int>(b);
            }
        }
    };
    for (size_t a = 0; a < n; ++a) findPartner(a);
    for (;;) {
        size_t a = n;
        for (size_t g = 0; g < n; ++g)
            if (alive[g] && partner[g] >= 0 && (a == n || best[g] > best[a])) a = g;
        if (a == n) break;
        const auto b = static_cast<size_t>(partner[a]);
        groups[a] |= groups[b];
        alive[b] = false;
        for (int& g : groupOf)
            if (g == static_cast<int>(b)) g = static_cast<int>(a);
        findPartner(a);
        for (size_t g = 0; g < n; ++g) {
            if (!alive[g] || g == a) continue;
            if (partner[g] == static_cast<int>(a) || partner[g] == static_cast<int>(b)) {
                findPartner(g);
            } else if (const int c = closeness(g, a); c > best[g]) {
                best[g] = c;
                partner[g] = static_cast<int>(a);
            }
        }
    }
    Grouping grouping;
    std::vector<int> number(n, -1);
    grouping.binOf.resize(n);
    for (size_t s = 0; s < n; ++s) {
        int& bin = number[static_cast<size_t>(groupOf[s])];
        if (bin < 0) {
            bin = static_cast<int>(grouping.bins.size());
            grouping.bins.emplace_back();
        }
        grouping.bins[static_cast<size_t>(bin)] |= sets[s];
        grouping.binOf[s] = bin;
    }
    return grouping;
}

// One bank fewer than the grouping has: the sets of its least used bank are
// put back one by one, each into the bank it fits (sharing most colours) or,
// when it fits none, into the bank it shares most with, which sends out the
// sets that keep it from fitting; a set just placed is not sent out again at
// once. True when every set found a bank within the moves given.
bool RepackWithOneBankFewer(const std::vector<ColourSet>& sets, int capacity, Grouping& g,
                            int moves, std::mt19937& random) {
    const size_t banks = g.bins.size();
    if (banks < 2) return false;
    std::vector<std::vector<size_t>> members(banks);
    for (size_t s = 0; s < sets.size(); ++s) members[static_cast<size_t>(g.binOf[s])].push_back(s);
    size_t dropped = 0;
    for (size_t b = 1; b < banks; ++b)
        if (members[b].size() < members[dropped].size()) dropped = b;
    std::vector<size_t> waiting = std::move(members[dropped]);
    members[dropped] = std::move(members.back());
    members.pop_back();
    std::vector<ColourSet> bins(members.size());
    std::vector<int> binOf(sets.size(), -1);
    for (size_t b = 0; b < members.size(); ++b) {
        for (const size_t s : members[b]) {
            bins[b] |= sets[s];
            binOf[s] = static_cast<int>(b);
        }
    }
    std::vector<int> placedAt(sets.size(), -1000);
    for (int move = 0; move < moves; ++move) {
        if (waiting.empty()) {
            g.bins = std::move(bins);
            g.binOf = std::move(binOf);
            return true;
        }
        const size_t pick = random() % waiting.size();
        const size_t s = waiting[pick];
        waiting[pick] = waiting.back();
        waiting.pop_back();
        int chosen = -1;
        int bestOverlap = -1;
        bool fits = false;
        for (size_t b = 0; b < bins.size(); ++b) {
            const bool room = Size(bins[b] | sets[s]) <= capacity;
            const int overlap = Size(bins[b] & sets[s]) * 4 + static_cast<int>(random() % 4);
            if ((room && !fits) || (room == fits && overlap > bestOverlap)) {
                chosen = static_cast<int>(b);
                bestOverlap = overlap;
                fits = room;
            }
        }
        const auto b = static_cast<size_t>(chosen);
        std::vector<size_t>& inBin = members[b];
        if (!fits) {
            // Out go the sets with most colours that s does not have, until it fits.
            std::sort(inBin.begin(), inBin.end(), [&](size_t x, size_t y) {
                const bool recentX = placedAt[x] > move - 8;
                const bool recentY = placedAt[y] > move - 8;
                if (recentX != recentY) return recentX;
                return Size(sets[x] & ~sets[s]) < Size(sets[y] & ~sets[s]);
            });
            ColourSet kept;
            for (const size_t x : inBin) kept |= sets[x];
            while (!inBin.empty() && Size(kept | sets[s]) > capacity) {
                waiting.push_back(inBin.back());
                binOf[inBin.back()] = -1;
                inBin.pop_back();
                kept.reset();
                for (const size_t x : inBin) kept |= sets[x];
            }
            bins[b] = kept;
        }
        inBin.push_back(s);
        bins[b] |= sets[s];
        binOf[s] = chosen;
        placedAt[s] = move;
    }
    return false;
}

// Tries to empty each bank in turn by moving its sets into the others.
void EmptyBanks(const std::vector<ColourSet>& sets, int capacity, Grouping& g) {
    for (bool emptied = true; emptied && g.bins.size() > 1;) {
        emptied = false;
        for (size_t victim = 0; victim < g.bins.size() && !emptied; ++victim) {
            std::vector<ColourSet> bins = g.bins;
            std::vector<int> binOf = g.binOf;
            bins[victim].reset();
            bool placed = true;
            for (size_t s = 0; s < sets.size() && placed; ++s) {
                if (g.binOf[s] != static_cast<int>(victim)) continue;
                int chosen = -1;
                int bestOverlap = -1;
                for (size_t b = 0; b < bins.size(); ++b) {
                    if (b == victim || Size(bins[b] | sets[s]) > capacity) continue;
                    const int overlap = Size(bins[b] & sets[s]);
                    if (overlap > bestOverlap) {
                        chosen = static_cast<int>(b);
                        bestOverlap = overlap;
                    }
                }
                if (chosen < 0)
                    placed = false;
                else {
                    bins[static_cast<size_t>(chosen)] |= sets[s];
                    binOf[s] = chosen;
                }
            }
            if (!placed) continue;
            // The last bank takes the emptied one's number.
            const int last = static_cast<int>(bins.size()) - 1;
            for (int& b : binOf)
                if (b == last) b = static_cast<int>(victim);
            bins[victim] = bins[static_cast<size_t>(last)];
            bins.pop_back();
            g.bins = std::move(bins);
            g.binOf = std::move(binOf);
            emptied = true;
        }
    }
}

// Depth-first over the sets, largest first: each into every open bank it fits
// (one of banks alike), or into one new bank. A branch ends once the banks it
// has, and those its colours not yet in any bank need beyond the room left,
// come to the best grouping known.
class Search {
  public:
    // Looks for groupings of fewer banks than best and than mostBanks + 1.
    Search(const std::vector<ColourSet>& sets, int capacity, int lowerBound, int mostBanks,
           uint64_t steps, Grouping best)
        : sets(sets),
          capacity(capacity),
          lowerBound(lowerBound),
          bound(std::min(static_cast<int>(best.bins.size()), mostBanks + 1)),
          stepsLeft(steps),
          best(std::move(best)),
          binOf(sets.size(), -1),
          suffix(sets.size() + 1) {
        for (size_t i = sets.size(); i-- > 0;) suffix[i] = suffix[i + 1] | sets[i];
    }

    // True when it ran to its end or met the lower bound.
    bool Run() {
        if (bound > lowerBound) Visit(0);
        return !outOfSteps;
    }
    Grouping Best() { return std::move(best); }

  private:
    void Visit(size_t i) {
        if (outOfSteps || done) return;
        if (stepsLeft == 0) {
            outOfSteps = true;
            return;
        }
        --stepsLeft;
        const int open = static_cast<int>(bins.size());
        if (i == sets.size()) {
            best.bins = bins;
            best.binOf = binOf;
            bound = open;
            done = open <= lowerBound;
            return;
        }
        ColourSet covered;
        int room = 0;
        for (const ColourSet& bin : bins) {
            covered |= bin;
            room += capacity - Size(bin);
        }
        const int uncovered = Size(suffix[i] & ~covered);
        const int more = uncovered > room ? CeilDiv(uncovered - room, capacity) : 0;
        if (open + more >= bound) return;

        const ColourSet& set = sets[i];
        // The banks it fits, most shared colours first.
        struct Choice {
            int bin;
            int overlap;
        };
        Choice choices[64];
        int count = 0;
        for (int b = 0; b < open; ++b) {
            const ColourSet& bin = bins[static_cast<size_t>(b)];
            if (Size(bin | set) > capacity) continue;
            bool twin = false;
            for (int c = 0; c < count && !twin; ++c)
                twin = bins[static_cast<size_t>(choices[c].bin)] == bin;
            if (!twin && count < 64) choices[count++] = {b, Size(bin & set)};
        }
        std::sort(choices, choices + count,
                  [](const Choice& a, const Choice& b) { return a.overlap > b.overlap; });
        for (int c = 0; c < count; ++c) {
            // By index: the visit below opens banks, which moves them.
            const auto b = static_cast<size_t>(choices[c].bin);
            const ColourSet before = bins[b];
            bins[b] |= set;
            binOf[i] = choices[c].bin;
            Visit(i + 1);
            bins[b] = before;
            if (outOfSteps || done) return;
        }
        if (open + 1 < bound) {
            bins.push_back(set);
            binOf[i] = open;
            Visit(i + 1);
            bins.pop_back();
        }
    }

    const std::vector<ColourSet>& sets;
    const int capacity;
    const int lowerBound;
    int bound;  // the banks a grouping found must stay below
    uint64_t stepsLeft;
    Grouping best;
    std::vector<ColourSet> bins;
    std::vector<int> binOf;
    std::vector<ColourSet> suffix;  // the colours of sets i and after
    bool outOfSteps = false;
    bool done = false;
};

}  // namespace

BankPacking PackColourSets(std::span<const ColourSet> input, const BankPackingLimits& limits) {
    BankPacking packing;
    if (input.empty()) {
        packing.fewest = true;
        return packing;
    }
    const int capacity = std::max(limits.capacity, 1);
    const Reduced reduced = Reduce(input);
    const std::vector<ColourSet>& sets = reduced.sets;

    ColourSet all;
    for (const ColourSet& set : sets) all |= set;
    packing.lowerBound =
        std::max({1, CeilDiv(Size(all), capacity), IncompatibleSets(sets, capacity)});

    // Largest first, the reduced sets' own order; then the same with a bank
    // opened for a set that shares nothing; then shuffles.
    std::vector<int> order(sets.size());
    std::iota(order.begin(), order.end(), 0);
    Grouping best = Greedy(sets, order, capacity, false);
    // Beyond the most banks allowed, the first grouping is all the caller needs.
    const int most = limits.mostBanks;
    const bool worthIt = packing.lowerBound <= most;
    const auto unmet = [&] {
        return worthIt && static_cast<int>(best.bins.size()) > packing.lowerBound;
    };
    const auto consider = [&](Grouping g) {
        if (g.bins.empty() || g.bins.size() > best.bins.size()) return;
        EmptyBanks(sets, capacity, g);
        if (g.bins.size() < best.bins.size()) best = std::move(g);
    };
    if (unmet()) consider(Greedy(sets, order, capacity, true));
    if (unmet()) consider(FewestChoicesFirst(sets, capacity));
    for (int rule = 0; rule < 3; ++rule) {
        if (unmet()) consider(MergeClosest(sets, capacity, rule));
    }
    std::mt19937 random(limits.seed);
    for (int pass = 0; pass < 48 && unmet(); ++pass) {
        std::shuffle(order.begin(), order.end(), random);
        consider(Greedy(sets, order, capacity, pass % 2 == 1));
    }
    while (unmet()) {
        Grouping fewer = best;
        if (!RepackWithOneBankFewer(sets, capacity, fewer, 20'000, random)) break;
        best = std::move(fewer);
    }
    EmptyBanks(sets, capacity, best);

    bool fewest = static_cast<int>(best.bins.size()) <= packing.lowerBound;
    if (!fewest && worthIt) {
        Search search(sets, capacity, packing.lowerBound, most, limits.searchSteps,
                      std::move(best));
        const bool ranOut = !search.Run();
        best = search.Best();
        const int found = static_cast<int>(best.bins.size());
        // A search run to its end with nothing within the most allowed proves
        // that many too few.
        if (!ranOut && found > most) packing.lowerBound = most + 1;
        fewest = !ranOut && (found <= most || found == packing.lowerBound);
    }
    packing.fewest = fewest;
    packing.banks = static_cast<int>(best.bins.size());

    // Banks numbered by their first set in the input's order.
    std::vector<int> number(best.bins.size(), -1);
    int next = 0;
    packing.bankOfSet.resize(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        int& n =
            number[static_cast<size_t>(best.binOf[static_cast<size_t>(reduced.reducedOfInput[i])])];
        if (n < 0) n = next++;
        packing.bankOfSet[i] = n;
    }
    packing.banks = next;
    return packing;
}

}  // namespace tilvane
