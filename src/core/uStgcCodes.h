// The single-track Gray codes the program offers: for each head count from 2 to
// 9 the longest code found, with where its heads go. The heads, cells and
// words follow the conventions of uStgc.h: head 1 at 3 o'clock where cell 1
// starts, head h HeadCells[h - 1] cells counter-clockwise from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A wheel's sensors. A design with a sensor count k reads track 1 at the head
// angles of the table's code for k heads; the track may be that code or any
// pattern of the same property whose cell edges meet those angles.

// The offsets in cells of the table code's heads on a track of Cells cells, or
// nothing when k is outside the table or a head angle falls inside a cell.
std::optional<std::vector<int32_t>> StgcSensorCells(int32_t Sensors, int32_t Cells);

// Why a wheel of WheelType with Sensors sensors over Track1 (track 1's cells)
// cannot be read as a single-track Gray code, one sentence fit to show; empty
// when it can, or when Sensors is 0.
std::string SensorFault(int32_t WheelType, int32_t Sensors, const TPattern& Track1);

// A validated design's sensor angles in degrees counter-clockwise from 3
// o'clock, sensor 1 first (at 0); empty without sensors.
std::vector<double> SensorAngles(const TWheelDesign& Design);

// "5 sensors at 0.0°, 72.0°, 144.0°, 216.0°, 288.0°"; empty without sensors.
std::string SensorAnglesText(const TWheelDesign& Design);

}  // namespace pulsedisc
