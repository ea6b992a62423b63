// FindStgc: searches for single-track Gray codes, for each head count the
// longest it can find in the time it is given, and prints them as the entries
// of the code table in src/core/uStgcCodes.cpp. The build makes it but never
// runs it: the table it printed is committed.
//
//   FindStgc [--seconds S] [--heads K]... [--seed N]
//
// S: the time for each head count (default 300), shared by its searches.
// --heads: the head counts to search (default 2 to 9). The table goes to
// standard output, what each search found and how long it took to standard error.
//
// Two searches.
//
// Evenly spaced heads. With k heads m cells apart on a track of P = k m cells,
// the word at position p + m is the word at p rotated by one bit. So the P
// words fall into m necklaces (classes of words under rotation), each read in
// all its k rotations, and each must be aperiodic (k different rotations). A
// code is a closed walk through m different aperiodic necklaces, one bit
// flipped per step, whose words, after m steps, come back to the first word
// rotated by g bits with g prime to k; the heads read the word's bits in the
// order 0, g, 2g, ... which is the same property. Every bit change of the
// track passes each head once, so P = k x (the number of changes) and m is
// even; at most the count of aperiodic necklaces (2^k - 2) / k for prime k.
// The search is a depth-first search for a cycle in the graph of necklaces,
// carrying at each step the set of rotations the walk can have reached:
// Warnsdorff's order (the necklace with fewest free neighbours first, ties at
// random), with pruning by necklaces that can no longer be passed through
// (fewer than two free neighbours), by the two weight parities the rest of the
// cycle alternates between, and by reachability of the rest; randomised
// restarts with a growing node budget. It aims at every necklace, then at two
// fewer (one necklace of each parity left out), and so on.
//
// Heads in groups. k = r q heads in q groups of r heads evenly spaced P / r
// cells apart, group j starting a_j cells from head 1. The r cells under a
// group form a tuple that, P / r positions on, is the tuple rotated; the words
// fall into orbits of r under turning every group at once. An exhaustive
// depth-first search over the offsets a_j and the tuple sequence of group 1,
// the tuple changing by at most one bit a step; a word is checked (new orbit,
// one bit from the word before) as soon as its last tuple is chosen, and an
// orbit that can no longer be passed through ends the try. r = 1 is the
// general case of free heads. A code passes through as many orbits of odd
// weight as of even, which bounds P; the search runs where that bound is
// above what the even search found and the tuple sequence is short enough to
// search through (at most 24 tuples): for 2 heads (no even code exists), 4
// and 6.
#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "uStgc.h"

using namespace pulsedisc;

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

struct TFoundCode {
    int32_t Heads = 0;
    std::string Cells;
    std::vector<int32_t> HeadCells;  // ascending, the first 0
    std::string Method;
    int32_t Positions() const { return int32_t(Cells.size()); }
};

// ---------------------------------------------------------------------------
// Evenly spaced heads: cycles in the graph of aperiodic necklaces.

uint32_t RotateLeft(uint32_t Word, int K, int By) {
    const uint32_t Mask = (uint32_t(1) << K) - 1;
    By = ((By % K) + K) % K;
    if (By == 0) return Word;
    return ((Word << By) | (Word >> (K - By))) & Mask;
}

// The k-bit mask of rotations Set, each advanced by By (mod K).
uint32_t ShiftSet(uint32_t Set, int K, int By) {
    return RotateLeft(Set, K, By);
}

class TEvenSearch {
public:
    TEvenSearch(int K, uint64_t Seed) : FK(K), FRandom(Seed) {
        const uint32_t Words = uint32_t(1) << K;
        FNodeOf.assign(Words, -1);
        FRotationOf.assign(Words, 0);
        std::vector<uint32_t> CanonOf(Words);
        for (uint32_t w = 0; w < Words; ++w) {
            uint32_t Best = w;
            int Period = K;
            for (int r = 1; r < K; ++r) {
                const uint32_t Turned = RotateLeft(w, K, r);
                if (Turned == w) Period = std::min(Period, r);
                Best = std::min(Best, Turned);
            }
            CanonOf[w] = Best;
            if (Period == K && Best == w) {
                FNodeOf[w] = int(FCanon.size());
                FCanon.push_back(w);
            }
        }
        for (uint32_t w = 0; w < Words; ++w) {
            const uint32_t c = CanonOf[w];
            if (FNodeOf[c] < 0) continue;
            FNodeOf[w] = FNodeOf[c];
            for (int r = 0; r < K; ++r)
                if (RotateLeft(c, K, r) == w) {
                    FRotationOf[w] = r;
                    break;
                }
        }
        FM = int(FCanon.size());
        FAdj.assign(size_t(FM), 0);
        FVolts.assign(size_t(FM) * size_t(FM), 0);
        for (int v = 0; v < FM; ++v) {
            for (int j = 0; j < K; ++j) {
                const uint32_t u = FCanon[size_t(v)] ^ (uint32_t(1) << j);
                const int Target = FNodeOf[u];
                if (Target < 0) continue;
                FAdj[size_t(v)] |= uint64_t(1) << Target;
                Volts(v, Target) |= uint32_t(1) << FRotationOf[u];
            }
            if (std::popcount(FCanon[size_t(v)]) % 2 == 1) FOdd |= uint64_t(1) << v;
        }
        FAll = FM == 64 ? ~uint64_t(0) : (uint64_t(1) << FM) - 1;
        for (int g = 1; g < K; ++g)
            if (std::gcd(g, K) == 1) FCoprime |= uint32_t(1) << g;
        if (K == 1) FCoprime = 1;
    }

    int NecklaceCount() const { return FM; }

    // Looks for a cycle through Target necklaces until Deadline. On success
    // returns the track's cells.
    std::optional<std::string> Search(int Target, TClock::time_point Deadline) {
        if (Target < 2 || Target > FM || Target % 2 != 0) return std::nullopt;
        FTarget = Target;
        FDeadline = Deadline;
        // Every full cycle passes through the necklace of fewest neighbours.
        std::vector<int> Starts;
        if (Target == FM) {
            int Fewest = 1 << 30;
            for (int v = 0; v < FM; ++v)
                Fewest = std::min(Fewest, std::popcount(FAdj[size_t(v)]));
            for (int v = 0; v < FM; ++v)
                if (std::popcount(FAdj[size_t(v)]) == Fewest) Starts.push_back(v);
        } else {
            for (int v = 0; v < FM; ++v)
                Starts.push_back(v);
        }
        // A start searched through without running out of budget has no cycle:
        // for a full cycle that settles it, else it is left out of later tries.
        FExhausted = false;
        uint64_t Budget = 2000;
        while (TClock::now() < FDeadline && !Starts.empty()) {
            const size_t Pick =
                std::uniform_int_distribution<size_t>(0, Starts.size() - 1)(FRandom);
            FStart = Starts[Pick];
            FPath.assign(1, FStart);
            FSets.assign(1, 1);
            FVisited = uint64_t(1) << FStart;
            FNodesLeft = Budget;
            FOutOfTime = false;
            if (Dfs()) return Cells();
            if (FNodesLeft > 0 && !FOutOfTime) {
                if (Target == FM)
                    Starts.clear();
                else
                    Starts.erase(Starts.begin() + std::ptrdiff_t(Pick));
            }
            Budget = Budget >= (uint64_t(1) << 26) ? 2000 : Budget * 2;
        }
        FExhausted = Starts.empty();
        return std::nullopt;
    }

    uint64_t NodesVisited() const { return FNodesTotal; }
    // Whether the last search went through every possibility.
    bool Exhausted() const { return FExhausted; }

private:
    uint32_t& Volts(int From, int To) { return FVolts[size_t(From) * size_t(FM) + size_t(To)]; }
    uint32_t VoltsOf(int From, int To) const {
        return FVolts[size_t(From) * size_t(FM) + size_t(To)];
    }

    uint32_t Advance(uint32_t Set, int From, int To) const {
        uint32_t Result = 0;
        const uint32_t V = VoltsOf(From, To);
        for (int e = 0; e < FK; ++e)
            if (V >> e & 1) Result |= ShiftSet(Set, FK, e);
        return Result;
    }

    bool Dfs() {
        if (FNodesLeft == 0 || FOutOfTime) return false;
        --FNodesLeft;
        ++FNodesTotal;
        if ((FNodesTotal & 0xFFFF) == 0 && TClock::now() >= FDeadline) {
            FOutOfTime = true;
            return false;
        }
        const int v = FPath.back();
        const int Depth = int(FPath.size());
        if (Depth == FTarget) return (Advance(FSets.back(), v, FStart) & FCoprime) != 0;

        const uint64_t Rest = FAll & ~FVisited;
        const int ToAdd = FTarget - Depth;
        const int Spare = std::popcount(Rest) - ToAdd;
        if (Spare < 0) return false;
        const uint64_t Ends = (uint64_t(1) << v) | (uint64_t(1) << FStart);
        uint64_t Live = Rest;  // the necklaces the rest of the cycle can pass through
        uint64_t Forced = 0;   // necklaces that must come right after v
        if (FTarget > 2) {
            int Dead = 0;
            for (uint64_t x = Rest; x; x &= x - 1) {
                const int n = std::countr_zero(x);
                const uint64_t Free = FAdj[size_t(n)] & (Rest | Ends);
                const int Count = std::popcount(Free);
                if (Count < 2) {
                    Live &= ~(uint64_t(1) << n);
                    ++Dead;
                } else if (Count == 2 && Spare == 0 && (Free >> v & 1) && v != FStart) {
                    Forced |= uint64_t(1) << n;
                }
            }
            if (Dead > Spare) return false;
            if (std::popcount(Forced) > 1) return false;
            // The rest alternates in parity, starting with the parity opposite v's.
            const bool vOdd = FOdd >> v & 1;
            const int Opposite = (ToAdd + 1) / 2, Same = ToAdd / 2;
            const int OddLive = std::popcount(Live & FOdd), EvenLive = std::popcount(Live & ~FOdd);
            if ((vOdd ? EvenLive : OddLive) < Opposite || (vOdd ? OddLive : EvenLive) < Same)
                return false;
            // The live necklaces reachable from v, which must reach back to the start.
            uint64_t Reached = 0, Frontier = FAdj[size_t(v)] & Live;
            while (Frontier) {
                Reached |= Frontier;
                uint64_t Next = 0;
                for (uint64_t x = Frontier; x; x &= x - 1)
                    Next |= FAdj[size_t(std::countr_zero(x))];
                Frontier = Next & Live & ~Reached;
            }
            if (std::popcount(Reached) < ToAdd) return false;
            if ((FAdj[size_t(FStart)] & Reached) == 0) return false;
        }

        // Candidates: Warnsdorff's order, ties at random.
        uint64_t Candidates = FAdj[size_t(v)] & Rest & (FTarget > 2 ? Live : Rest);
        if (Forced) Candidates &= Forced;
        std::array<std::pair<uint32_t, int>, 64> Order;
        int n = 0;
        for (uint64_t x = Candidates; x; x &= x - 1) {
            const int u = std::countr_zero(x);
            const uint32_t Onward = uint32_t(std::popcount(FAdj[size_t(u)] & Rest));
            Order[size_t(n++)] = {Onward << 16 | (FRandom() & 0xFFFF), u};
        }
        std::sort(Order.begin(), Order.begin() + n);
        for (int i = 0; i < n; ++i) {
            const int u = Order[size_t(i)].second;
            FPath.push_back(u);
            FSets.push_back(Advance(FSets.back(), v, u));
            FVisited |= uint64_t(1) << u;
            if (Dfs()) return true;
            FVisited &= ~(uint64_t(1) << u);
            FSets.pop_back();
            FPath.pop_back();
        }
        return false;
    }

    // The track of the cycle in FPath: the rotations chosen backwards from a
    // closing rotation prime to k, the words W_0..W_{m-1} of the walk, then
    // W_{i+m} = W_i rotated by g, and cell q the lowest bit of W_q.
    std::string Cells() const {
        const int m = int(FPath.size());
        std::vector<int> Rotation(static_cast<size_t>(m));
        const uint32_t Closing = Advance(FSets.back(), FPath.back(), FStart) & FCoprime;
        const int g = std::countr_zero(Closing);
        // The rotation at the last node from which g is reached, and so on back.
        int Want = g, From = FStart;
        for (int i = m - 1; i >= 0; --i) {
            const int Node = FPath[size_t(i)];
            const uint32_t V = VoltsOf(Node, From);
            int Chosen = -1;
            for (int e = 0; e < FK && Chosen < 0; ++e) {
                const int a = ((Want - e) % FK + FK) % FK;
                if ((V >> e & 1) && (FSets[size_t(i)] >> a & 1)) Chosen = a;
            }
            Rotation[size_t(i)] = Chosen;
            Want = Chosen;
            From = Node;
        }
        const int P = FK * m;
        std::string Track(size_t(P), '0');
        for (int q = 0; q < P; ++q) {
            const int i = q % m, Turn = q / m;
            const uint32_t Word =
                RotateLeft(FCanon[size_t(FPath[size_t(i)])], FK, Rotation[size_t(i)] + g * Turn);
            Track[size_t(q)] = (Word & 1) ? '1' : '0';
        }
        return Track;
    }

    int FK;
    std::mt19937_64 FRandom;
    std::vector<int> FNodeOf, FRotationOf;
    std::vector<uint32_t> FCanon;
    int FM = 0;
    std::vector<uint64_t> FAdj;
    std::vector<uint32_t> FVolts;  // [From][To]: the rotations of the edges, as a mask
    uint64_t FOdd = 0, FAll = 0;
    uint32_t FCoprime = 0;

    int FTarget = 0, FStart = 0;
    TClock::time_point FDeadline;
    std::vector<int> FPath;
    std::vector<uint32_t> FSets;  // the rotations the walk can have at each node
    uint64_t FVisited = 0;
    uint64_t FNodesLeft = 0, FNodesTotal = 0;
    bool FOutOfTime = false;
    bool FExhausted = false;
};

std::optional<TFoundCode> SearchEven(int K, double Seconds, uint64_t Seed) {
    const TClock::time_point Begin = TClock::now();
    const TClock::time_point Deadline = Begin + std::chrono::duration_cast<TClock::duration>(
                                                    std::chrono::duration<double>(Seconds));
    TEvenSearch Search(K, Seed);
    const int M = Search.NecklaceCount();
    std::fprintf(stderr, "  %d heads evenly spaced: %d aperiodic necklaces\n", K, M);
    for (int Target = M - M % 2; Target >= 2; Target -= 2) {
        // Each aim down gets half the time left, the last all of it.
        const double Left = Seconds - SecondsSince(Begin);
        if (Left <= 0) break;
        const TClock::time_point Until =
            Target <= 2 ? Deadline
                        : TClock::now() + std::chrono::duration_cast<TClock::duration>(
                                              std::chrono::duration<double>(Left / 2));
        const TClock::time_point Aim = std::min(Until, Deadline);
        const std::optional<std::string> Cells = Search.Search(Target, Aim);
        std::fprintf(stderr, "    %d necklaces (%d positions): %s after %.1f s, %llu nodes\n",
                     Target, Target * K,
                     Cells ? "found" : (Search.Exhausted() ? "none exists" : "not found"),
                     SecondsSince(Begin), (unsigned long long)Search.NodesVisited());
        if (!Cells) continue;
        TFoundCode Code;
        Code.Heads = K;
        Code.Cells = *Cells;
        for (int h = 0; h < K; ++h)
            Code.HeadCells.push_back(h * Target);
        Code.Method = "evenly spaced heads, necklace cycle search";
        return Code;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Heads in groups.

// The longest tuple sequence searched: beyond it an exhaustive search takes too long.
constexpr int MaxGroupSteps = 24;

class TGroupSearch {
public:
    // K = R x Q heads; track of P = R x L cells.
    TGroupSearch(int K, int R, int P) : FK(K), FR(R), FQ(K / R), FL(P / R), FP(P) {
        const uint32_t Words = uint32_t(1) << K;
        FOrbit.assign(Words, 0);
        FFree.assign(Words, false);
        for (uint32_t w = 0; w < Words; ++w) {
            uint32_t Best = w, x = w;
            int Size = FR;
            for (int i = 1; i < FR; ++i) {
                x = Turn(x);
                if (x == w) Size = std::min(Size, i);
                Best = std::min(Best, x);
            }
            FOrbit[w] = Best;
            FFree[w] = Size == FR;
        }
        // The graph of free orbits, neighbours when a word of one is a bit from
        // a word of the other.
        FOrbitIndex.assign(Words, -1);
        for (uint32_t w = 0; w < Words; ++w)
            if (FFree[w] && FOrbit[w] == w) FOrbitIndex[w] = FOrbitCount++;
        for (uint32_t w = 0; w < Words; ++w)
            if (FFree[w]) FOrbitIndex[w] = FOrbitIndex[FOrbit[w]];
        FOrbitAdj.assign(size_t(FOrbitCount), {});
        for (uint32_t w = 0; w < Words; ++w)
            for (int b = 0; b < K && FFree[w]; ++b) {
                const uint32_t u = w ^ (uint32_t(1) << b);
                if (FFree[u]) FOrbitAdj[size_t(FOrbitIndex[w])].set(size_t(FOrbitIndex[u]));
            }
        for (int i = 0; i < FOrbitCount; ++i)
            FUnused.set(size_t(i));
    }

    // Every set of group offsets 0 = a_0 < a_1 < ... < a_{Q-1} < L, until Deadline.
    std::optional<TFoundCode> Search(TClock::time_point Deadline) {
        FDeadline = Deadline;
        FOffsets.assign(size_t(FQ), 0);
        if (NextOffsets(1, 1)) return Found();
        return std::nullopt;
    }

    bool TimedOut() const { return FOutOfTime; }

private:
    // The tuple of group 1 read P / R positions later: bit i takes bit i + 1.
    uint32_t TurnTuple(uint32_t T) const { return (T >> 1) | ((T & 1) << (FR - 1)); }
    // The same for a whole word (Q tuples of R bits).
    uint32_t Turn(uint32_t w) const {
        uint32_t Result = 0;
        const uint32_t Mask = (uint32_t(1) << FR) - 1;
        for (int j = 0; j < FQ; ++j)
            Result |= TurnTuple(w >> (j * FR) & Mask) << (j * FR);
        return Result;
    }
    uint32_t Tuple(int t) const { return t < FL ? FT[size_t(t)] : TurnTuple(FT[size_t(t - FL)]); }
    uint32_t Word(int p) const {
        uint32_t w = 0;
        for (int j = 0; j < FQ; ++j)
            w |= Tuple(p + FOffsets[size_t(j)]) << (j * FR);
        return w;
    }

    bool NextOffsets(int j, int From) {
        if (FOutOfTime) return false;
        if (j == FQ) {
            FT.assign(size_t(FL), 0);
            // A code and its complement are found alike: the first cell is clear.
            for (uint32_t T0 = 0; T0 < (uint32_t(1) << FR); ++T0) {
                if (T0 & 1) continue;
                FT[0] = T0;
                if (Step(1)) return true;
            }
            return false;
        }
        for (int a = From; a < FL; ++a) {
            FOffsets[size_t(j)] = a;
            if (NextOffsets(j + 1, a + 1)) return true;
        }
        return false;
    }

    // Whether the word completed by tuple c - 1 (position p) is new and one bit
    // from the word before; marks it.
    // When the code is to pass through every free orbit, an orbit left with
    // fewer than two open neighbours, or two that must follow the current one,
    // ends the try.
    bool Accept(int p) {
        const uint32_t w = Word(p);
        if (!FFree[w] || !FUnused[size_t(FOrbitIndex[w])]) return false;
        if (p >= 1 && std::popcount(w ^ Word(p - 1)) != 1) return false;
        const int Here = FOrbitIndex[w];
        FUnused.reset(size_t(Here));
        if (FL != FOrbitCount || p == 0) return true;
        const int First = FOrbitIndex[Word(0)];
        TOrbitSet Open = FUnused;
        Open.set(size_t(Here));
        Open.set(size_t(First));
        int Forced = 0;
        for (int x = 0; x < FOrbitCount; ++x) {
            if (!FUnused[size_t(x)]) continue;
            const TOrbitSet& Next = FOrbitAdj[size_t(x)];
            const size_t Count = (Next & Open).count();
            if (Count < 2 || (Count == 2 && Next[size_t(Here)] && ++Forced > 1)) {
                FUnused.set(size_t(Here));
                return false;
            }
        }
        return true;
    }
    void Release(int p) { FUnused.set(size_t(FOrbitIndex[Word(p)])); }

    bool Step(int c) {
        if ((++FNodes & 0xFFFFF) == 0 && TClock::now() >= FDeadline) FOutOfTime = true;
        if (FOutOfTime) return false;
        const int Last = FOffsets[size_t(FQ - 1)];
        if (c == FL) {
            // The words that wrap round, then the step from the last back to the first.
            std::vector<int> Marked;
            bool Good = true;
            for (int p = std::max(0, FL - Last); p < FL && Good; ++p) {
                Good = Accept(p);
                if (Good) Marked.push_back(p);
            }
            if (Good) Good = std::popcount(Word(FL - 1) ^ Turn(Word(0))) == 1;
            for (const int p : Marked)
                Release(p);
            return Good;
        }
        for (int Choice = -1; Choice < FR; ++Choice) {
            FT[size_t(c)] =
                Choice < 0 ? FT[size_t(c - 1)] : FT[size_t(c - 1)] ^ (uint32_t(1) << Choice);
            const int p = c - Last;  // the position whose word tuple c completes
            if (p >= 0 && !Accept(p)) continue;
            if (Step(c + 1)) return true;
            if (p >= 0) Release(p);
        }
        return false;
    }

    TFoundCode Found() const {
        TFoundCode Code;
        Code.Heads = FK;
        Code.Cells.assign(size_t(FP), '0');
        for (int c = 0; c < FL; ++c)
            for (int i = 0; i < FR; ++i)
                Code.Cells[size_t(c + i * FL)] = (FT[size_t(c)] >> i & 1) ? '1' : '0';
        for (int j = 0; j < FQ; ++j)
            for (int i = 0; i < FR; ++i)
                Code.HeadCells.push_back(FOffsets[size_t(j)] + i * FL);
        std::sort(Code.HeadCells.begin(), Code.HeadCells.end());
        Code.Method = FR == 1 ? "free heads, exhaustive search"
                              : std::to_string(FQ) + " groups of " + std::to_string(FR) +
                                    " evenly spaced heads, exhaustive search";
        return Code;
    }

    int FK, FR, FQ, FL, FP;
    std::vector<uint32_t> FOrbit;
    std::vector<bool> FFree;
    using TOrbitSet = std::bitset<256>;
    std::vector<int> FOrbitIndex;  // for each free word: its orbit, from 0
    int FOrbitCount = 0;
    std::vector<TOrbitSet> FOrbitAdj;
    TOrbitSet FUnused;
    std::vector<int> FOffsets;
    std::vector<uint32_t> FT;
    TClock::time_point FDeadline;
    uint64_t FNodes = 0;
    bool FOutOfTime = false;
};

// The most orbits a code with Q groups of R heads can pass through: the free
// orbits of words under turning the groups, as many of odd weight as of even,
// since every step changes the weight by one.
int UsableOrbits(int K, int R) {
    const uint32_t Mask = (uint32_t(1) << R) - 1;
    auto Turn = [&](uint32_t w) {
        uint32_t Result = 0;
        for (int j = 0; j < K / R; ++j) {
            const uint32_t T = w >> (j * R) & Mask;
            Result |= ((T >> 1) | ((T & 1) << (R - 1))) << (j * R);
        }
        return Result;
    };
    std::array<int, 2> Free{};  // words in free orbits, by weight parity
    for (uint32_t w = 0; w < (uint32_t(1) << K); ++w) {
        uint32_t x = Turn(w);
        int Size = 1;
        while (x != w) {
            x = Turn(x);
            ++Size;
        }
        if (Size == R) ++Free[size_t(std::popcount(w) % 2)];
    }
    return 2 * std::min(Free[0], Free[1]) / R;
}

std::optional<TFoundCode> SearchGroups(int K, int Beat, double Seconds) {
    const TClock::time_point Begin = TClock::now();
    std::optional<TFoundCode> Best;
    // Larger groups first: more of the code follows from the rest.
    for (int R = K - 1; R >= 1; --R) {
        if (K % R != 0) continue;
        // P is a multiple of 2 K (and of R), at most R x the usable orbits.
        const int Step = std::lcm(2 * K, R);
        const int Bound = R * UsableOrbits(K, R);
        const int P = Bound / Step * Step;
        if (P <= std::max(Beat, Best ? Best->Positions() : 0)) continue;
        const std::string Heads =
            R == 1 ? std::to_string(K) + " free heads"
                   : std::to_string(K / R) + " groups of " + std::to_string(R) + " heads";
        if (P / R > MaxGroupSteps) {
            std::fprintf(stderr, "  %s, %d positions: not searched (too long)\n", Heads.c_str(), P);
            continue;
        }
        const double Left = Seconds - SecondsSince(Begin);
        if (Left <= 0) break;
        const TClock::time_point Deadline =
            TClock::now() +
            std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(Left));
        TGroupSearch Search(K, R, P);
        std::optional<TFoundCode> Code = Search.Search(Deadline);
        std::fprintf(stderr, "  %s, %d positions: %s after %.1f s\n", Heads.c_str(), P,
                     Code ? "found"
                          : (Search.TimedOut() ? "not found (out of time)"
                                               : "none exists (searched through)"),
                     SecondsSince(Begin));
        if (Code) Best = Code;
    }
    return Best;
}

// ---------------------------------------------------------------------------

void PrintEntry(const TFoundCode& Code) {
    const int P = Code.Positions();
    std::printf("    // %d heads, %d positions (%s)\n", Code.Heads, P, Code.Method.c_str());
    std::printf("    {%d,\n", Code.Heads);
    constexpr size_t Line = 64;
    for (size_t i = 0; i < Code.Cells.size(); i += Line)
        std::printf("     \"%s\"%s\n", Code.Cells.substr(i, Line).c_str(),
                    i + Line < Code.Cells.size() ? "" : ",");
    std::printf("     {");
    for (size_t h = 0; h < Code.HeadCells.size(); ++h)
        std::printf("%s%d", h ? ", " : "", Code.HeadCells[h]);
    std::printf("}},\n");
}

}  // namespace

int main(int argc, char** argv) {
    double Seconds = 300;
    uint64_t Seed = 1;
    std::vector<int> HeadCounts;
    for (int i = 1; i < argc; ++i) {
        const std::string Arg = argv[i];
        if (Arg == "--seconds" && i + 1 < argc) {
            Seconds = std::atof(argv[++i]);
        } else if (Arg == "--heads" && i + 1 < argc) {
            HeadCounts.push_back(std::atoi(argv[++i]));
        } else if (Arg == "--seed" && i + 1 < argc) {
            Seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: FindStgc [--seconds S] [--heads K]... [--seed N]\n");
            return 2;
        }
    }
    if (HeadCounts.empty())
        for (int k = 2; k <= MaxStgcHeads; ++k)
            HeadCounts.push_back(k);

    for (const int K : HeadCounts) {
        if (K < 2 || K > MaxStgcHeads) {
            std::fprintf(stderr, "%d heads: outside 2 to %d\n", K, MaxStgcHeads);
            return 2;
        }
        const TClock::time_point Begin = TClock::now();
        std::fprintf(stderr, "%d heads:\n", K);
        std::optional<TFoundCode> Best = SearchEven(K, Seconds, Seed);
        const double Left = Seconds - SecondsSince(Begin);
        if (std::optional<TFoundCode> Grouped =
                SearchGroups(K, Best ? Best->Positions() : 0, std::max(Left, Seconds / 4)))
            Best = Grouped;
        if (!Best) {
            std::fprintf(stderr, "%d heads: no code found (%.1f s)\n", K, SecondsSince(Begin));
            continue;
        }
        // Every code printed is read back through the core's check.
        if (const std::optional<TStgcFault> Fault = FindStgcFault(Best->Cells, Best->HeadCells)) {
            std::fprintf(stderr, "%d heads: the code found fails: %s\n", K, Fault->Message.c_str());
            return 1;
        }
        std::fprintf(stderr, "%d heads: %d positions (%s) in %.1f s\n", K, Best->Positions(),
                     Best->Method.c_str(), SecondsSince(Begin));
        PrintEntry(*Best);
        std::fflush(stdout);
    }
    return 0;
}
