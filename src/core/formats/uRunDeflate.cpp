#include "uRunDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <utility>

namespace pulsedisc {

namespace {

// Symbols gathered for one block, as zlib gathers them at its default memory
// level: each block's code fits the stretch of the image it covers.
constexpr size_t BlockSymbols = size_t(1) << 14;
constexpr int MaxMatch = 258;
constexpr int MinMatch = 3;
constexpr int EndOfBlock = 256;
constexpr int LiteralLengthCodes = 286;
constexpr int CodeLengthCodes = 19;
constexpr int MaxCodeBits = 15;      // a literal/length or distance code
constexpr int MaxCodeLengthBits = 7; // a code-length code
// Block types (BTYPE), two bits after BFINAL.
constexpr uint32_t StoredBlock = 0;
constexpr uint32_t DynamicBlock = 2;

// Length codes 257 to 285: the first length of each and its extra bits.
constexpr std::array<uint16_t, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                 15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order the code-length code's lengths are written in.
constexpr std::array<uint8_t, CodeLengthCodes> CodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,
                                                                  6,  10, 5,  11, 4, 12, 3,
                                                                  13, 2,  14, 1,  15};

// For each match length, its length code (0 to 28, from 257).
struct TLengthCodes {
    std::array<uint8_t, MaxMatch + 1> Code{};
    constexpr TLengthCodes() {
        for (int Length = MinMatch; Length <= MaxMatch; ++Length) {
            int c = 0;
            while (c + 1 < 28 && LengthBase[size_t(c + 1)] <= Length)
                ++c;
            Code[size_t(Length)] = uint8_t(Length == MaxMatch ? 28 : c);
        }
    }
};
constexpr TLengthCodes LengthCodes;

// Huffman code lengths for Freq, none longer than Limit: where the best code
// is longer, the counts are halved (none below 1) until it is not. A symbol
// never used gets 0. At least two symbols are given a length, so that the
// code is complete, as inflate wants it.
std::vector<uint8_t> CodeLengths(std::vector<uint32_t> Freq, int Limit) {
    const int N = int(Freq.size());
    int Used = int(std::count_if(Freq.begin(), Freq.end(), [](uint32_t F) { return F > 0; }));
    for (int s = 0; Used < 2 && s < N; ++s)
        if (Freq[size_t(s)] == 0) Freq[size_t(s)] = 1, ++Used;
    std::vector<uint8_t> Lengths(size_t(N), 0);
    for (;;) {
        // Nodes 0 to N - 1 are the symbols; the rest are made by merging.
        std::vector<int> Parent(size_t(2 * N), -1);
        using TItem = std::pair<uint64_t, int>;  // weight, node
        std::priority_queue<TItem, std::vector<TItem>, std::greater<>> Queue;
        for (int s = 0; s < N; ++s)
            if (Freq[size_t(s)] > 0) Queue.push({Freq[size_t(s)], s});
        int Next = N;
        while (Queue.size() > 1) {
            const TItem A = Queue.top();
            Queue.pop();
            const TItem B = Queue.top();
            Queue.pop();
            Parent[size_t(A.second)] = Parent[size_t(B.second)] = Next;
            Queue.push({A.first + B.first, Next++});
        }
        int Longest = 0;
        for (int s = 0; s < N; ++s) {
            if (Freq[size_t(s)] == 0) continue;
            int Depth = 0;
            for (int p = Parent[size_t(s)]; p >= 0; p = Parent[size_t(p)])
                ++Depth;
            Lengths[size_t(s)] = uint8_t(Depth);
            Longest = std::max(Longest, Depth);
        }
        if (Longest <= Limit) return Lengths;
        for (uint32_t& F : Freq)
            if (F > 0) F = std::max<uint32_t>(F / 2, 1);
    }
}

// The canonical codes (RFC 1951, 3.2.2) of Lengths, bit-reversed: deflate
// writes a code's first bit first, into the low end of the bytes.
std::vector<uint16_t> CodesOf(const std::vector<uint8_t>& Lengths) {
    std::array<uint16_t, MaxCodeBits + 2> Count{}, NextCode{};
    for (const uint8_t L : Lengths)
        ++Count[L];
    Count[0] = 0;
    uint16_t Code = 0;
    for (int Bits = 1; Bits <= MaxCodeBits + 1; ++Bits) {
        Code = uint16_t((Code + Count[size_t(Bits - 1)]) << 1);
        NextCode[size_t(Bits)] = Code;
    }
    std::vector<uint16_t> Codes(Lengths.size(), 0);
    for (size_t s = 0; s < Lengths.size(); ++s) {
        const int L = Lengths[s];
        if (L == 0) continue;
        const uint16_t C = NextCode[size_t(L)]++;
        uint16_t Reversed = 0;
        for (int b = 0; b < L; ++b)
            Reversed = uint16_t(Reversed | (((C >> b) & 1) << (L - 1 - b)));
        Codes[s] = Reversed;
    }
    return Codes;
}

// A code-length symbol and its extra bits.
struct TLengthSymbol {
    uint8_t Symbol;
    uint8_t Extra;
};

// The code lengths as the code-length code writes them: 16 repeats the last
// length 3 to 6 times, 17 and 18 give runs of 3 to 10 and 11 to 138 zeros.
std::vector<TLengthSymbol> RunsOfLengths(const std::vector<uint8_t>& Lengths) {
    std::vector<TLengthSymbol> Out;
    for (size_t i = 0; i < Lengths.size();) {
        const uint8_t L = Lengths[i];
        size_t Run = 1;
        while (i + Run < Lengths.size() && Lengths[i + Run] == L)
            ++Run;
        i += Run;
        if (L == 0) {
            while (Run >= 11) {
                const size_t Take = std::min<size_t>(Run, 138);
                Out.push_back({18, uint8_t(Take - 11)});
                Run -= Take;
            }
            if (Run >= 3) {
                Out.push_back({17, uint8_t(Run - 3)});
                Run = 0;
            }
        } else {
            Out.push_back({L, 0});
            --Run;
            while (Run >= 3) {
                const size_t Take = std::min<size_t>(Run, 6);
                Out.push_back({16, uint8_t(Take - 3)});
                Run -= Take;
            }
        }
        for (; Run > 0; --Run)
            Out.push_back({L, 0});
    }
    return Out;
}


// Bits into bytes, the first bit the lowest, straight into memory made ready
// for them.
struct TBitWriter {
    uint8_t* Out;
    uint64_t Buffer;
    int Count;
    void Put(uint32_t Value, int Bits) {
        Buffer |= uint64_t(Value) << Count;
        Count += Bits;
        if (Count >= 32) {
            for (int b = 0; b < 4; ++b)
                Out[b] = uint8_t(Buffer >> (8 * b));
            Out += 4;
            Buffer >>= 32;
            Count -= 32;
        }
    }
    // The bits to the next whole byte, zeros; every whole byte out.
    void Align() {
        Count += (8 - Count % 8) % 8;
        for (; Count > 0; Count -= 8, Buffer >>= 8)
            *Out++ = uint8_t(Buffer);
        Count = 0;
        Buffer = 0;
    }
};

// The most bytes a block of Symbols symbols can take: its header, each symbol
// at its longest (a 15-bit length code, 5 extra bits, the distance bit), the
// end, and a flush after it.
size_t BlockBound(size_t Symbols) {
    return 1024 + Symbols * (MaxCodeBits + 5 + 1) / 8;
}

}  // namespace

TRunDeflate::TRunDeflate(std::vector<uint8_t>& Out) : FOut(Out), FSymbols(BlockSymbols) {}

void TRunDeflate::Add(const uint8_t* Data, size_t Size) {
    size_t i = 0;
    while (i < Size) {
        const uint8_t Byte = Data[i];
        size_t j = i + 1;
        if (Byte == 0) {
            for (uint64_t Word; j + sizeof Word <= Size; j += sizeof Word) {
                std::memcpy(&Word, Data + j, sizeof Word);
                if (Word != 0) break;
            }
        }
        while (j < Size && Data[j] == Byte)
            ++j;
        size_t Run = j - i;
        i = j;
        if (int(Byte) != FLast) {
            Push(Byte);
            FLast = Byte;
            --Run;
        }
        for (; Run >= size_t(MinMatch); Run -= std::min<size_t>(Run, MaxMatch))
            Push(uint16_t(EndOfBlock + std::min<size_t>(Run, MaxMatch)));
        for (; Run > 0; --Run)
            Push(Byte);
    }
}

// One block with its own code (BTYPE 2) of the symbols gathered, and the end
// of the block. Every match is at distance 1: one distance code, of one bit.
void TRunDeflate::WriteBlock(bool Last) {
    std::vector<uint32_t> Freq(LiteralLengthCodes, 0);
    for (size_t i = 0; i < FCount; ++i) {
        const uint16_t S = FSymbols[i];
        ++Freq[S <= 255 ? S : size_t(257 + LengthCodes.Code[S - EndOfBlock])];
    }
    Freq[EndOfBlock] = 1;
    std::vector<uint8_t> Lengths = CodeLengths(Freq, MaxCodeBits);
    const std::vector<uint16_t> Codes = CodesOf(Lengths);
    // Each symbol's bits at once: a match's length code, its extra bits and
    // the distance code's one bit (0).
    std::array<uint32_t, EndOfBlock + MaxMatch + 1> Value{};
    std::array<uint8_t, EndOfBlock + MaxMatch + 1> Bits{};
    for (int S = 0; S < EndOfBlock; ++S) {
        Value[size_t(S)] = Codes[size_t(S)];
        Bits[size_t(S)] = Lengths[size_t(S)];
    }
    for (int Length = MinMatch; Length <= MaxMatch; ++Length) {
        const int c = LengthCodes.Code[size_t(Length)];
        const int L = Lengths[size_t(257 + c)];
        Value[size_t(EndOfBlock + Length)] =
            Codes[size_t(257 + c)] | uint32_t(Length - LengthBase[size_t(c)]) << L;
        Bits[size_t(EndOfBlock + Length)] = uint8_t(L + LengthExtra[size_t(c)] + 1);
    }

    size_t Literals = LiteralLengthCodes;
    while (Literals > 257 && Lengths[Literals - 1] == 0)
        --Literals;
    const uint16_t EndCode = Codes[EndOfBlock];
    const int EndBits = Lengths[EndOfBlock];
    Lengths.resize(Literals);
    Lengths.push_back(1);  // distance code 0 (distance 1), the only one
    const std::vector<TLengthSymbol> Runs = RunsOfLengths(Lengths);
    std::vector<uint32_t> RunFreq(CodeLengthCodes, 0);
    for (const TLengthSymbol& R : Runs)
        ++RunFreq[R.Symbol];
    const std::vector<uint8_t> RunLengths = CodeLengths(RunFreq, MaxCodeLengthBits);
    const std::vector<uint16_t> RunCodes = CodesOf(RunLengths);
    size_t Written = CodeLengthCodes;
    while (Written > 4 && RunLengths[CodeLengthOrder[Written - 1]] == 0)
        --Written;

    const size_t Before = FOut.size();
    FOut.resize(Before + BlockBound(FCount));
    TBitWriter W{FOut.data() + Before, FBitBuffer, FBitCount};
    W.Put(Last ? 1 : 0, 1);
    W.Put(DynamicBlock, 2);
    W.Put(uint32_t(Literals - 257), 5);  // HLIT
    W.Put(0, 5);                         // HDIST: one distance code
    W.Put(uint32_t(Written - 4), 4);     // HCLEN
    for (size_t i = 0; i < Written; ++i)
        W.Put(RunLengths[CodeLengthOrder[i]], 3);
    for (const TLengthSymbol& R : Runs) {
        W.Put(RunCodes[R.Symbol], RunLengths[R.Symbol]);
        if (R.Symbol == 16) W.Put(R.Extra, 2);
        if (R.Symbol == 17) W.Put(R.Extra, 3);
        if (R.Symbol == 18) W.Put(R.Extra, 7);
    }
    for (size_t i = 0; i < FCount; ++i)
        W.Put(Value[FSymbols[i]], Bits[FSymbols[i]]);
    W.Put(EndCode, EndBits);
    if (Last) W.Align();
    FOut.resize(size_t(W.Out - FOut.data()));
    FBitBuffer = W.Buffer;
    FBitCount = W.Count;
    FCount = 0;
}

void TRunDeflate::End(TDeflateEnd How) {
    if (How == TDeflateEnd::Finish) {
        WriteBlock(true);
        return;
    }
    if (FCount > 0) WriteBlock(false);
    // An empty stored block: BFINAL 0, BTYPE 0, to the byte, LEN 0, NLEN ~0.
    const size_t Before = FOut.size();
    FOut.resize(Before + 16);
    TBitWriter W{FOut.data() + Before, FBitBuffer, FBitCount};
    W.Put(0, 1);
    W.Put(StoredBlock, 2);
    W.Align();
    for (const uint8_t Byte : {uint8_t(0x00), uint8_t(0x00), uint8_t(0xFF), uint8_t(0xFF)})
        *W.Out++ = Byte;
    FOut.resize(size_t(W.Out - FOut.data()));
    FBitBuffer = 0;
    FBitCount = 0;
}

}  // namespace pulsedisc
