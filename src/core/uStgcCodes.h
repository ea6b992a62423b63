// The single-track Gray codes the program offers: for each head count from 2 to
// 9 the longest code found, with where its heads go. The heads, cells and
// words follow the conventions of uStgc.h: head 1 at 3 o'clock where cell 1
// starts, head h HeadCells[h - 1] cells counter-clockwise from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "uStgc.h"

namespace pulsedisc {

constexpr int32_t MinStgcTableHeads = 2;
constexpr int32_t MaxStgcTableHeads = MaxStgcHeads;

struct TStgcCode {
    int32_t Heads = 0;
    std::string_view Cells;  // '1' filled, '0' clear, cell 1 first
    // Each head's offset from head 1 in cells, counter-clockwise, increasing:
    // the first is 0. Only the first Heads are used.
    std::array<int32_t, MaxStgcHeads> HeadCells{};

    int32_t Positions() const { return int32_t(Cells.size()); }
    std::span<const int32_t> HeadSpan() const { return {HeadCells.data(), size_t(Heads)}; }
    // Head h (from 1) in degrees counter-clockwise from head 1: 360 d / P.
    double HeadAngle(int32_t h) const;
    // Whether the heads are 360 / Heads degrees apart.
    bool EvenlySpaced() const;
};

// The table, one code for each head count from MinStgcTableHeads to
// MaxStgcTableHeads, in increasing head count.
std::span<const TStgcCode> StgcCodes();

// The table's code for Heads heads, or nullptr outside the table's range.
const TStgcCode* StgcCodeFor(int32_t Heads);

}  // namespace pulsedisc
