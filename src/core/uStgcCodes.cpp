#include "uStgcCodes.h"

#include "uNumberText.h"

namespace pulsedisc {

namespace {

// The longest code the search in tools/FindStgc.cpp found for each head count;
// the entries are its output. Each cell edge of the track passes every head
// once a turn and changes one bit, so P is k times the number of edges, an
// even number: P is a multiple of 2k and at most 2^k. Every code here is as
// long as that allows, but for 4 heads, where the search went through every
// placement of heads and found no code of 16, and for 8 heads: 240 would
// need heads with no symmetry, while with evenly spaced heads a code steps
// alternately between necklaces of odd and even weight, of which 8 bits have
// 16 and 14 that are aperiodic, so 28 necklaces and 224 positions at most.
// The codes for 2 and 6 heads have heads that are not evenly spaced: no
// evenly spaced pair reads a code, and 6 heads in two groups of three read
// 60 positions against 48.
constexpr TStgcCode Codes[] = {
    // 2 heads, 4 positions (free heads, exhaustive search)
    {2, "0011", {0, 1}},
    // 3 heads, 6 positions (evenly spaced heads, necklace cycle search)
    {3, "110001", {0, 2, 4}},
    // 4 heads, 8 positions (evenly spaced heads, necklace cycle search)
    {4, "11000001", {0, 2, 4, 6}},
    // 5 heads, 30 positions (evenly spaced heads, necklace cycle search)
    {5, "111100000000011110000111001111", {0, 6, 12, 18, 24}},
    // 6 heads, 60 positions (2 groups of 3 evenly spaced heads, exhaustive search)
    {6, "001111110011111100000000000001110000001100000011111111111110", {0, 5, 20, 25, 40, 45}},
    // 7 heads, 126 positions (evenly spaced heads, necklace cycle search)
    {7,
     "1111111100000000000000111111111000000110000110001100000000001111"
     "11111100001111111111111110000001111100000111000000000001111111",
     {0, 18, 36, 54, 72, 90, 108}},
    // 8 heads, 224 positions (evenly spaced heads, necklace cycle search)
    {8,
     "1000000111110000000011111110000111111111111111111111110000000011"
     "1110000000000000000000000000110000000111111100000000111111111100"
     "1110000001111111111111111000000001100000001110000000000111000011"
     "11110000000001111111111111111111",
     {0, 28, 56, 84, 112, 140, 168, 196}},
    // 9 heads, 504 positions (evenly spaced heads, necklace cycle search)
    {9,
     "1110000011111000000000000000000000000000000000000011000000000001"
     "1111111111111111111111111111000001111111000001100111111111111111"
     "1100001110011001100111111111111000000000000011111111111110000000"
     "0000000000111111111110000111110000000011111111100000000011111111"
     "0000000000110000000000000000000000000000000110011111111111111111"
     "0001111111111111000000000001111111111111111111111111110000000000"
     "0000000000111000001100111111111111110000000000000000001111100000"
     "00000000011111110000111111000011111110011111111111111111",
     {0, 56, 112, 168, 224, 280, 336, 392, 448}},
};

}  // namespace

double TStgcCode::HeadAngle(int32_t h) const {
    return 360.0 * HeadCells[size_t(h - 1)] / Positions();
}

bool TStgcCode::EvenlySpaced() const {
    for (int32_t h = 0; h < Heads; ++h)
        if (int64_t(HeadCells[size_t(h)]) * Heads != int64_t(h) * Positions()) return false;
    return true;
}

std::span<const TStgcCode> StgcCodes() {
    return Codes;
}

const TStgcCode* StgcCodeFor(int32_t Heads) {
    for (const TStgcCode& Code : Codes)
        if (Code.Heads == Heads) return &Code;
    return nullptr;
}

std::optional<std::vector<int32_t>> StgcSensorCells(int32_t Sensors, int32_t Cells) {
    const TStgcCode* Code = StgcCodeFor(Sensors);
    if (Code == nullptr || Cells < 1) return std::nullopt;
    std::vector<int32_t> Offsets;
    for (const int32_t d : Code->HeadSpan()) {
        const int64_t Scaled = int64_t(d) * Cells;
        if (Scaled % Code->Positions() != 0) return std::nullopt;
        Offsets.push_back(int32_t(Scaled / Code->Positions()));
    }
    return Offsets;
}

std::string SensorFault(int32_t WheelType, int32_t Sensors, const TPattern& Track1) {
    if (Sensors == 0) return {};
    const std::string Count = std::to_string(Sensors) + " sensors";
    const TStgcCode* Code = StgcCodeFor(Sensors);
    if (Code == nullptr)
        return "a single-track Gray code is read by " + std::to_string(MinStgcTableHeads) +
               " to " + std::to_string(MaxStgcTableHeads) + " sensors, not " +
               std::to_string(Sensors) + ".";
    if (WheelType != wtCustom)
        return Count + " read a single-track Gray code, which only a custom wheel holds.";
    const int32_t Cells = int32_t(Track1.size());
    const std::optional<std::vector<int32_t>> Heads = StgcSensorCells(Sensors, Cells);
    if (!Heads)
        return "track 1 has " + std::to_string(Cells) + " cells; the " + Count +
               " sit on cell edges of a track of " + std::to_string(Code->Positions()) +
               " cells or a multiple of it.";
    if (const std::optional<TStgcFault> Fault = FindStgcFault(Track1, *Heads))
        return "the " + Count + " do not read track 1 as a single-track Gray code: " +
               Fault->Message + ".";
    return {};
}

std::vector<double> SensorAngles(const TWheelDesign& Design) {
    std::vector<double> Angles;
    const int32_t Cells = Design.CellCounts[1];
    if (Cells < 1) return Angles;
    for (const int32_t d : Design.SensorCells)
        Angles.push_back(360.0 * d / Cells);
    return Angles;
}

std::string SensorAnglesText(const TWheelDesign& Design) {
    const std::vector<double> Angles = SensorAngles(Design);
    if (Angles.empty()) return {};
    std::string Text = std::to_string(Angles.size()) + " sensors at ";
    for (size_t h = 0; h < Angles.size(); ++h)
        Text += (h > 0 ? ", " : "") + FormatFixed(Angles[h], 1, 2) + "°";
    return Text;
}

}  // namespace pulsedisc
