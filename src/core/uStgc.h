// Single-track Gray codes: one track of P cells read by k identical heads at
// fixed angles. At each of P positions of the wheel the k readings form a word;
// the code has the single-track Gray property when the P words are all different
// and neighbouring positions, the last and the first included, differ in exactly
// one bit. Here: the words the heads read, the check of the property, and the
// decode table (word -> position) that an encoder's firmware looks its readings
// up in.
//
// How the heads meet the cells. The track's cells are laid as the renderer lays
// them: cell i (from 1) of P spans 360 (i - 1) / P to 360 i / P degrees,
// counter-clockwise from 3 o'clock on the drawn wheel. Heads are placed on cell
// edges and given in cells: a head at offset d sits on the edge where cell d + 1
// starts, 360 d / P degrees counter-clockwise from 3 o'clock, with the wheel as
// drawn. Head 1 is at offset 0, at 3 o'clock, where cell 1 starts.
//
// Position p (0 to P - 1) is the wheel turned clockwise from where it is drawn
// by between p and p + 1 cells (360 p / P to 360 (p + 1) / P degrees). A head at
// offset d then reads cell ((p + d) mod P) + 1: turning clockwise brings the
// cells counter-clockwise of a head under it. So the position counts up as the
// wheel turns clockwise, and one bit changes each time a cell edge passes a
// head; turning counter-clockwise counts down.
//
// A word holds a filled cell ('1' in the pattern) as 1. Head 1 is the most
// significant bit, head k the least: with 5 heads, the text "10010" and the
// value 18 both say heads 1 and 4 read filled cells. A sensor that reads filled
// cells as 0 reads the complement of every word, which is a single-track Gray
// code as well.
//
// The angles this file reports are how far the wheel has turned clockwise from
// position 0, which is also the angle on the drawn wheel (counter-clockwise
// from 3 o'clock) of the cell edge that is under head 1 then.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "uWheelDesign.h"

namespace pulsedisc {

// A word is read by 1 to MaxStgcHeads heads.
constexpr int32_t MaxStgcHeads = 9;

using TStgcWord = uint32_t;

// The degrees the wheel has turned clockwise from position 0 at the start of
// Position: 360 Position / Positions.
double StgcPositionAngle(int32_t Positions, int32_t Position);

// The word the heads at HeadCells (offsets in cells, as above; any integer,
// taken modulo the cell count) read at Position (0 to P - 1) of Cells, a
// pattern of '0' and '1'. Throws TError (TErrorKind::Entries) for an empty or
// non-binary pattern, or for no heads or more than MaxStgcHeads.
TStgcWord StgcWord(const TPattern& Cells, std::span<const int32_t> HeadCells, int32_t Position);

// The words at positions 0 to P - 1, with the same conditions.
std::vector<TStgcWord> StgcWords(const TPattern& Cells, std::span<const int32_t> HeadCells);

// "10010": the word's bits from head 1 to head Heads.
std::string StgcWordText(TStgcWord Word, int32_t Heads);

enum class TStgcFaultKind {
    RepeatedWord,  // a position reads a word an earlier position reads
    Step,          // neighbouring positions differ in no bit or in more than one
};

// Where a pattern and its heads first fail the single-track Gray property,
// going through the positions from 0: position p's word is compared with the
// earlier ones, then the step from p to p + 1 (from P - 1 back to 0 last).
struct TStgcFault {
    TStgcFaultKind Kind = TStgcFaultKind::Step;
    int32_t Position = 0;  // the position read again, or the one before the step
    int32_t Other = 0;     // the earlier position of that word, or the one after the step
    TStgcWord Word = 0;    // Position's word
    TStgcWord OtherWord = 0;
    int32_t BitsChanged = 0;  // the bits the step changes (a step fault)
    double Angle = 0.0;       // degrees turned: the start of Position, or where the step is
    std::string Message;      // fit to show: "2 bits change at once at 86.40° ..."
};

// The first fault of the heads' reading of Cells, or none when it is a
// single-track Gray code. The same conditions as StgcWord.
std::optional<TStgcFault> FindStgcFault(const TPattern& Cells, std::span<const int32_t> HeadCells);

// The decode table of a single-track Gray code: for each of the 2^k words its
// position, or -1 for a word the heads never read. Throws TError
// (TErrorKind::Entries) with the fault's message when Cells and HeadCells are
// not a single-track Gray code.
std::vector<int32_t> StgcDecodeTable(const TPattern& Cells, std::span<const int32_t> HeadCells);

// The decode table as CSV text: the header "word,value,position", then one row
// for each word the heads read, in increasing value: the word as StgcWordText
// writes it (head 1 first), the same word as a decimal number, and its position
// (0 to P - 1). Lines end in "\n". Throws as StgcDecodeTable.
std::string StgcDecodeCsv(const TPattern& Cells, std::span<const int32_t> HeadCells);

}  // namespace pulsedisc
