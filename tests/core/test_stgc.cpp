/*
 * Checks the single-track Gray code tables and the functions that read, decode and check them
 * against a reading computed independently here. ReadWords walks each head over the cells modulo
 * the period to get every position's word. IsSingleTrackGray uses that reading to require distinct
 * words, each one bit from the next, including the step that wraps around. The tests compare
 * StgcWords, StgcDecodeTable and StgcDecodeCsv with that reading. They flip cells or move heads so
 * that FindStgcFault must report something, check its exact messages, and check the TError thrown
 * for input it refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "uErrors.h"
#include "uStgc.h"
#include "uStgcCodes.h"

using namespace pulsedisc;

namespace {

// The test's own reading of a single-track code: at position p the head at
// offset d reads cell (p + d) mod P (from 0), and the word is the heads'
// readings in order, head 1 first.
std::vector<std::string> ReadWords(std::string_view Cells, const std::vector<int32_t>& Heads) {
    const int P = int(Cells.size());
    std::vector<std::string> Words;
    for (int p = 0; p < P; ++p) {
        std::string Word;
        for (const int32_t d : Heads)
            Word += Cells[size_t(((p + d) % P + P) % P)];
        Words.push_back(Word);
    }
    return Words;
}

// Counts the characters that differ over A's length; every word here has one character per head,
// so A and B are the same length.
int Differences(const std::string& A, const std::string& B) {
    int n = 0;
    for (size_t i = 0; i < A.size(); ++i)
        n += A[i] != B[i];
    return n;
}

// All words different, each one bit from the next, the last from the first.
bool IsSingleTrackGray(std::string_view Cells, const std::vector<int32_t>& Heads) {
    const std::vector<std::string> Words = ReadWords(Cells, Heads);
    // Duplicates collapse in the set, so a set smaller than the list means some word repeats.
    if (std::set<std::string>(Words.begin(), Words.end()).size() != Words.size()) return false;
    for (size_t p = 0; p < Words.size(); ++p)
        if (Differences(Words[p], Words[(p + 1) % Words.size()]) != 1) return false;
    return true;
}

std::vector<int32_t> HeadsOf(const TStgcCode& Code) {
    // Copies the offsets into a vector that the helpers can take and the tests can alter.
    return {Code.HeadSpan().begin(), Code.HeadSpan().end()};
}

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Result;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);)
        Result.push_back(Line);
    return Result;
}

TEST(StgcCodes, EveryHeadCountHasALongSingleTrackGrayCode) {
    const std::span<const TStgcCode> Codes = StgcCodes();
    // One table entry per head count in the inclusive range, with no gaps.
    ASSERT_EQ(Codes.size(), size_t(MaxStgcTableHeads - MinStgcTableHeads + 1));
    for (int32_t k = MinStgcTableHeads; k <= MaxStgcTableHeads; ++k) {
        const TStgcCode* Code = StgcCodeFor(k);
        ASSERT_NE(Code, nullptr) << k;
        SCOPED_TRACE("heads " + std::to_string(k));
        EXPECT_EQ(Code->Heads, k);
        EXPECT_EQ(Code->Cells.find_first_not_of("01"), std::string_view::npos);
        // Head 1 is at offset 0, the later offsets rise strictly and the last stays below the
        // period, so all offsets are distinct cells.
        EXPECT_EQ(Code->HeadCells[0], 0);
        for (int32_t h = 1; h < k; ++h)
            EXPECT_LT(Code->HeadCells[size_t(h - 1)], Code->HeadCells[size_t(h)]);
        EXPECT_LT(Code->HeadCells[size_t(k - 1)], Code->Positions());
        EXPECT_TRUE(IsSingleTrackGray(Code->Cells, HeadsOf(*Code)));
    }
    // Head counts outside the table give null rather than a code.
    EXPECT_EQ(StgcCodeFor(1), nullptr);
    EXPECT_EQ(StgcCodeFor(MaxStgcTableHeads + 1), nullptr);

    // The codes published for 5 and 7 evenly spaced heads, at least.
    EXPECT_GE(StgcCodeFor(5)->Positions(), 30);
    EXPECT_TRUE(StgcCodeFor(5)->EvenlySpaced());
    EXPECT_GE(StgcCodeFor(7)->Positions(), 126);
    EXPECT_TRUE(StgcCodeFor(7)->EvenlySpaced());
    // The expected angles fit a step of 360/k degrees: for 5 heads, head 2 is at 72; for 9 heads,
    // head 9 is at 8 × 40 = 320.
    EXPECT_DOUBLE_EQ(StgcCodeFor(5)->HeadAngle(1), 0.0);
    EXPECT_DOUBLE_EQ(StgcCodeFor(5)->HeadAngle(2), 72.0);
    EXPECT_DOUBLE_EQ(StgcCodeFor(9)->HeadAngle(9), 320.0);
    EXPECT_FALSE(StgcCodeFor(2)->EvenlySpaced());
}

// Head 1 is the most significant bit, and at position p a head at offset d
// reads cell p + d + 1 (from 1).
TEST(StgcWord, HeadOneFirstAndCellsCounterClockwiseOfTheHeads) {
    const TPattern Cells = "110001";
    const std::vector<int32_t> Heads = {0, 2, 4};
    // Traced by hand: position 0 reads cells 0, 2 and 4 of 110001, which are 1, 0, 0, giving 100;
    // position 1 reads cells 1, 3 and 5, which are 1, 0, 1, giving 101.
    const std::vector<std::string> Expected = {"100", "101", "001", "011", "010", "110"};
    const std::vector<TStgcWord> Words = StgcWords(Cells, Heads);
    ASSERT_EQ(Words.size(), Expected.size());
    for (size_t p = 0; p < Expected.size(); ++p) {
        EXPECT_EQ(StgcWordText(Words[p], 3), Expected[p]) << p;
        // A word's value is its text read as binary with head 1 as the top bit, so 101 is 5.
        EXPECT_EQ(Words[p], TStgcWord(std::stoul(Expected[p], nullptr, 2))) << p;
        EXPECT_EQ(StgcWord(Cells, Heads, int32_t(p)), Words[p]);
    }
    // The six words are distinct and each changes one bit, the wrap from 110 to 100 included, so
    // no fault is expected.
    EXPECT_FALSE(FindStgcFault(Cells, Heads));
}

TEST(StgcDecode, EveryPositionsWordDecodesToItAndTheCsvSaysSo) {
    for (const TStgcCode& Code : StgcCodes()) {
        SCOPED_TRACE("heads " + std::to_string(Code.Heads));
        const TPattern Cells(Code.Cells);
        const std::vector<int32_t> Heads = HeadsOf(Code);
        const std::vector<int32_t> Table = StgcDecodeTable(Cells, Heads);
        // The table is indexed by every possible k-bit word, so it has 2^k entries.
        ASSERT_EQ(Table.size(), size_t(1) << Code.Heads);
        for (int32_t p = 0; p < Code.Positions(); ++p)
            EXPECT_EQ(Table[StgcWord(Cells, Heads, p)], p);
        // Words that no position produces map to -1, so there are 2^k minus P of them.
        EXPECT_EQ(std::count(Table.begin(), Table.end(), -1),
                  (int64_t(1) << Code.Heads) - Code.Positions());

        // Read back with the test's own reading: each row's word is what the
        // heads read at its position, and its value that word in binary.
        const std::vector<std::string> Words = ReadWords(Code.Cells, Heads);
        const std::vector<std::string> Rows = Lines(StgcDecodeCsv(Cells, Heads));
        // One header row plus one row per position.
        ASSERT_EQ(Rows.size(), size_t(Code.Positions()) + 1);
        EXPECT_EQ(Rows[0], "word,value,position");
        std::set<int> Positions;
        long Previous = -1;
        for (size_t i = 1; i < Rows.size(); ++i) {
            std::istringstream Row(Rows[i]);
            std::string Word, Value, Position;
            ASSERT_TRUE(std::getline(Row, Word, ',') && std::getline(Row, Value, ',') &&
                        std::getline(Row, Position))
                << Rows[i];
            const int p = std::stoi(Position);
            ASSERT_TRUE(p >= 0 && p < Code.Positions()) << Rows[i];
            EXPECT_EQ(Words[size_t(p)], Word) << Rows[i];
            EXPECT_EQ(std::stol(Word, nullptr, 2), std::stol(Value)) << Rows[i];
            // Strictly rising values mean the CSV is sorted by word value, not by position.
            EXPECT_GT(std::stol(Value), Previous) << Rows[i];
            Previous = std::stol(Value);
            Positions.insert(p);
        }
        // Together with the range check above, P distinct positions mean each position appears
        // exactly once.
        EXPECT_EQ(Positions.size(), size_t(Code.Positions()));
    }
}

// The heads' reading at a fault: which cell lies under head d at position p.
bool Under(int32_t Cell, int32_t p, const std::vector<int32_t>& Heads, int32_t P) {
    // Uses the same wrapped index as ReadWords.
    for (const int32_t d : Heads)
        if (((p + d) % P + P) % P == Cell) return true;
    return false;
}

TEST(StgcFault, AFlippedCellIsFoundWhereAHeadReadsIt) {
    for (const TStgcCode& Code : StgcCodes()) {
        const std::vector<int32_t> Heads = HeadsOf(Code);
        const int32_t P = Code.Positions();
        for (int32_t c = 0; c < P; ++c) {
            TPattern Cells(Code.Cells);
            // Flips one cell; every single-cell flip must produce a fault.
            Cells[size_t(c)] = Cells[size_t(c)] == '1' ? '0' : '1';
            const std::optional<TStgcFault> Fault = FindStgcFault(Cells, Heads);
            ASSERT_TRUE(Fault) << Code.Heads << " heads, cell " << c + 1;
            // The first fault involves the flipped cell: under a head at the
            // repeated position or at one of the step's two positions.
            const bool Involved =
                Under(c, Fault->Position, Heads, P) ||
                (Fault->Kind == TStgcFaultKind::Step && Under(c, Fault->Other, Heads, P)) ||
                (Fault->Kind == TStgcFaultKind::RepeatedWord && Under(c, Fault->Other, Heads, P));
            EXPECT_TRUE(Involved) << Code.Heads << " heads, cell " << c + 1 << ": "
                                  << Fault->Message;
        }
    }
}

TEST(StgcFault, AHeadMovedByOneCellIsFound) {
    for (const TStgcCode& Code : StgcCodes())
        for (int32_t h = 0; h < Code.Heads; ++h)
            for (const int32_t By : {-1, 1}) {
                // Moving head 1 down gives offset -1, and moving the last head up can reach offset
                // P, so FindStgcFault must read such offsets rather than throw.
                std::vector<int32_t> Heads = HeadsOf(Code);
                Heads[size_t(h)] += By;
                EXPECT_TRUE(FindStgcFault(TPattern(Code.Cells), Heads))
                    << Code.Heads << " heads, head " << h + 1 << " moved by " << By;
            }
}

TEST(StgcFault, SaysWhatFailsWhere) {
    struct TCase {
        TPattern Cells;
        std::vector<int32_t> Heads;
        TStgcFaultKind Kind;
        int32_t Position, Other, BitsChanged;
        double Angle;
        std::string Message;
    };
    // Traced: with 010001 and heads {0, 2, 4}, position 0 reads 000 and position 1 reads 101. With
    // 001100 and heads {0, 1}, positions 0 to 4 read 00, 01, 11, 10, 00. The angle is the later
    // position × 360/P: for a step that is Other (60 = 1 × 60, 180 = 2 × 90, 0 for position 0);
    // for a repeat it is Position (240 = 4 × 60).
    const TCase Cases[] = {
        // Cell 1 of the 3-head code flipped: the first step changes two bits.
        {"010001",
         {0, 2, 4},
         TStgcFaultKind::Step,
         0,
         1,
         2,
         60.0,
         "2 bits change at once at 60.00°, from position 0 to 1 (000 to 101)"},
        // Four one-bit steps back to the first word.
        {"001100",
         {0, 1},
         TStgcFaultKind::RepeatedWord,
         4,
         0,
         0,
         240.0,
         "position 4 (at 240.00°) reads 00, as position 0 does"},
        {"0110",
         {0},
         TStgcFaultKind::Step,
         1,
         2,
         0,
         180.0,
         "no bit changes at 180.00°, from position 1 to 2 (1 both)"},
        // The step from the last position back to the first.
        {"011",
         {0, 1},
         TStgcFaultKind::Step,
         2,
         0,
         2,
         0.0,
         "2 bits change at once at 0.00°, from position 2 to 0 (10 to 01)"},
    };
    for (const TCase& Case : Cases) {
        const std::optional<TStgcFault> Fault = FindStgcFault(Case.Cells, Case.Heads);
        ASSERT_TRUE(Fault) << Case.Cells;
        EXPECT_EQ(Fault->Kind, Case.Kind) << Case.Cells;
        EXPECT_EQ(Fault->Position, Case.Position) << Case.Cells;
        EXPECT_EQ(Fault->Other, Case.Other) << Case.Cells;
        EXPECT_EQ(Fault->BitsChanged, Case.BitsChanged) << Case.Cells;
        EXPECT_DOUBLE_EQ(Fault->Angle, Case.Angle) << Case.Cells;
        EXPECT_EQ(Fault->Message, Case.Message);
    }

    // Building a decode table from a pattern with a repeated word throws TError of kind Entries,
    // and its text carries the same position and angle wording as the fault message.
    try {
        StgcDecodeTable("001100", std::vector<int32_t>{0, 1});
        ADD_FAILURE() << "decode table of a pattern that is no code";
    } catch (const TError& Error) {
        EXPECT_EQ(Error.Kind(), TErrorKind::Entries);
        EXPECT_NE(std::string(Error.what()).find("position 4 (at 240.00°)"), std::string::npos)
            << Error.what();
    }
}

TEST(StgcWord, RefusesWhatItCannotRead) {
    // Each case must throw TError of kind Entries: an empty pattern, a character other than 0 and
    // 1, no heads at all, and ten heads.
    const std::vector<int32_t> Ten(10, 0);
    const std::vector<int32_t> None;
    const std::vector<std::pair<TPattern, std::vector<int32_t>>> Cases = {
        {"", {0}}, {"01x1", {0}}, {"0101", None}, {"0101", Ten}};
    for (const auto& [Cells, Heads] : Cases) {
        try {
            FindStgcFault(Cells, Heads);
            ADD_FAILURE() << "'" << Cells << "' with " << Heads.size() << " heads";
        } catch (const TError& Error) {
            EXPECT_EQ(Error.Kind(), TErrorKind::Entries);
        }
    }
}

}  // namespace
