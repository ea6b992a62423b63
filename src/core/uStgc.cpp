/*
 * Reads the words that heads at cell offsets see on a binary track, checks the single-track Gray
 * property, and builds the decode table. ReadWord underlies everything, called once per position
 * through StgcWords. FindStgcFault walks the words once, recording each word's first position and
 * testing each step to the next position. StgcDecodeTable fills its table only when FindStgcFault
 * finds nothing, and StgcDecodeCsv formats that table. The public readers call RequireReadable
 * before reading, so an empty or non-binary pattern, or a bad head count, throws first.
 */
#include "uStgc.h"

#include <bit>

#include "uErrors.h"
#include "uNumberText.h"

namespace pulsedisc {

namespace {

void RequireReadable(const TPattern& Cells, std::span<const int32_t> HeadCells) {
    if (Cells.empty() || Cells.find_first_not_of("01") != TPattern::npos)
        RaiseError(TErrorKind::Entries, "A single-track code needs a pattern of 0 and 1 cells");
    // The cap keeps words within 9 bits, so FirstAt and the decode table hold at most 512 entries.
    if (HeadCells.empty() || HeadCells.size() > size_t(MaxStgcHeads))
        RaiseError(TErrorKind::Entries, "A single-track code is read by 1 to " +
                                            std::to_string(MaxStgcHeads) + " heads");
}

// The cell index (from 0) under a head at Offset at Position.
size_t CellUnder(int64_t Offset, int32_t Position, int64_t Count) {
    // Adding in int64 avoids overflow for any int32 offset. C++ % keeps the dividend's sign, so a
    // negative remainder gets Count added: for example, offset -3 at position 1 of 8 gives -2,
    // which becomes 6.
    const int64_t i = (int64_t(Position) + Offset) % Count;
    return size_t(i < 0 ? i + Count : i);
}

TStgcWord ReadWord(const TPattern& Cells, std::span<const int32_t> HeadCells, int32_t Position) {
    const int64_t Count = int64_t(Cells.size());
    TStgcWord Word = 0;
    for (const int32_t Offset : HeadCells)
        Word = Word << 1 | TStgcWord(Cells[CellUnder(Offset, Position, Count)] == '1');
    return Word;
}

std::string Degrees(double Angle) {
    return FormatFixed(Angle, 2, 2) + "°";
}

}  // namespace

double StgcPositionAngle(int32_t Positions, int32_t Position) {
    // Zero positions gives 0 rather than dividing by zero.
    return Positions > 0 ? 360.0 * Position / Positions : 0.0;
}

TStgcWord StgcWord(const TPattern& Cells, std::span<const int32_t> HeadCells, int32_t Position) {
    RequireReadable(Cells, HeadCells);
    return ReadWord(Cells, HeadCells, Position);
}

std::vector<TStgcWord> StgcWords(const TPattern& Cells, std::span<const int32_t> HeadCells) {
    RequireReadable(Cells, HeadCells);
    const int32_t P = int32_t(Cells.size());
    std::vector<TStgcWord> Words(static_cast<size_t>(P));
    for (int32_t p = 0; p < P; ++p)
        Words[size_t(p)] = ReadWord(Cells, HeadCells, p);
    return Words;
}

std::string StgcWordText(TStgcWord Word, int32_t Heads) {
    std::string Text;
    // Bits are written from bit Heads - 1 down to bit 0, so head 1 comes first. A Heads value of 0
    // or less gives an empty text.
    for (int32_t h = Heads - 1; h >= 0; --h)
        Text += (Word >> h & 1) ? '1' : '0';
    return Text;
}

std::optional<TStgcFault> FindStgcFault(const TPattern& Cells, std::span<const int32_t> HeadCells) {
    const std::vector<TStgcWord> Words = StgcWords(Cells, HeadCells);
    const int32_t P = int32_t(Words.size());
    const int32_t k = int32_t(HeadCells.size());
    // FirstAt is indexed by word value; -1 marks a word no earlier position has read.
    std::vector<int32_t> FirstAt(size_t(1) << k, -1);
    for (int32_t p = 0; p < P; ++p) {
        const TStgcWord Word = Words[size_t(p)];
        TStgcFault Fault;
        Fault.Position = p;
        Fault.Word = Word;
        // A repeated word is reported before the step test of the same position.
        if (FirstAt[Word] >= 0) {
            Fault.Kind = TStgcFaultKind::RepeatedWord;
            Fault.Other = FirstAt[Word];
            Fault.OtherWord = Word;
            Fault.Angle = StgcPositionAngle(P, p);
            Fault.Message = "position " + std::to_string(p) + " (at " + Degrees(Fault.Angle) +
                            ") reads " + StgcWordText(Word, k) + ", as position " +
                            std::to_string(Fault.Other) + " does";
            return Fault;
        }
        FirstAt[Word] = p;
        // The last position steps back to 0. With a single cell, Next equals p and the step always
        // changes no bit.
        const int32_t Next = (p + 1) % P;
        const TStgcWord NextWord = Words[size_t(Next)];
        // Counting the set bits of the XOR gives how many heads changed: 0110 to 0100 is 1, and
        // 0110 to 1001 is 4.
        const int Changed = std::popcount(Word ^ NextWord);
        if (Changed == 1) continue;
        Fault.Kind = TStgcFaultKind::Step;
        Fault.Other = Next;
        Fault.OtherWord = NextWord;
        Fault.BitsChanged = Changed;
        // For the last position, Next is 0, so the angle reported is 0°.
        Fault.Angle = StgcPositionAngle(P, Next);  // the step is where Next starts
        const std::string Steps = "from position " + std::to_string(p) + " to " +
                                  std::to_string(Next) + " (" + StgcWordText(Word, k);
        Fault.Message = Changed == 0
                            ? "no bit changes at " + Degrees(Fault.Angle) + ", " + Steps + " both)"
                            : std::to_string(Changed) + " bits change at once at " +
                                  Degrees(Fault.Angle) + ", " + Steps + " to " +
                                  StgcWordText(NextWord, k) + ")";
        return Fault;
    }
    return std::nullopt;
}

std::vector<int32_t> StgcDecodeTable(const TPattern& Cells, std::span<const int32_t> HeadCells) {
    if (const std::optional<TStgcFault> Fault = FindStgcFault(Cells, HeadCells))
        RaiseError(TErrorKind::Entries,
                   "The heads do not read a single-track Gray code: " + Fault->Message);
    // Words the heads never read keep -1.
    std::vector<int32_t> Table(size_t(1) << HeadCells.size(), -1);
    const std::vector<TStgcWord> Words = StgcWords(Cells, HeadCells);
    // The fault check has already made the words distinct, so each word receives exactly one
    // position.
    for (size_t p = 0; p < Words.size(); ++p)
        Table[Words[p]] = int32_t(p);
    return Table;
}

std::string StgcDecodeCsv(const TPattern& Cells, std::span<const int32_t> HeadCells) {
    const std::vector<int32_t> Table = StgcDecodeTable(Cells, HeadCells);
    const int32_t k = int32_t(HeadCells.size());
    std::string Text = "word,value,position\n";
    for (size_t Word = 0; Word < Table.size(); ++Word) {
        // Unread words are skipped, so rows come out in increasing word value with no gaps filled.
        if (Table[Word] < 0) continue;
        Text += StgcWordText(TStgcWord(Word), k) + "," + std::to_string(Word) + "," +
                std::to_string(Table[Word]) + "\n";
    }
    return Text;
}

}  // namespace pulsedisc
