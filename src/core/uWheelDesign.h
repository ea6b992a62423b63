// The wheel design record: the validated parameters of one encoder wheel and
// the cells of each of its tracks. Tracks, table entries and pattern characters
// count from 1; track 1 is the outermost ring.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pulsedisc {

constexpr int MaxTracks = 8;
constexpr int MaxImageSide = 28800;  // pixels; the window states it as "Pix x OD = 28800"
// The smallest side in pixels at which the outer circle, a track and the hub
// can be told apart. The full-size image strokes every circle with a 3-pixel
// pen around an outer radius of (side - 4) / 2, and at these sizes a stroked
// circle covers its radius and a pixel or two either side. The hub shows as a
// circle around its cross-hair (clear pixels between the two) from a radius of
// 5 up; one track shows as a clear ring between the outer circle and the hub
// when their radii are 4 or more apart. So the outer radius must reach 9, and
// the side 22: below, every inner diameter draws a blot without one of them.
constexpr int MinImageSide = 22;

// Item indices of the window's wheel type choice; -1 means none is chosen.
enum TWheelType : int32_t {
    wtNone = -1,
    wtUnencoded = 0,
    wtIndex = 1,
    wtQuadrature = 2,
    wtGray = 3,
    wtBinary = 4,
    wtCustom = 5,
};

// Item indices of the window's direction choice.
enum TDirection : int32_t {
    drIncrCW = 0,
    drIncrCCW = 1,
};

// A fixed array of one value per track, indexed 1 to MaxTracks like the tracks.
template <typename T>
class TTrackArray {
public:
    T& operator[](int Track) { return FItems[Track - 1]; }
    const T& operator[](int Track) const { return FItems[Track - 1]; }
    bool operator==(const TTrackArray&) const = default;

private:
    std::array<T, MaxTracks> FItems{};
};

// A pattern holds one character per cell: '1' filled, '0' clear.
using TPattern = std::string;

struct TWheelDesign {
    int32_t WheelType = 0;
    int32_t TrackCount = 0;
    float OuterDiameter = 0.0f;  // inches
    float InnerDiameter = 0.0f;  // inches
    int32_t PixelsPerInch = 0;
    int32_t Direction = 0;
    bool Negative = false;
    TTrackArray<int32_t> CellCounts;  // 0 for blank tracks and tracks above TrackCount
    TTrackArray<TPattern> Patterns;
    TTrackArray<bool> Blank;
    // A single-track Gray code wheel: the number of sensors that read track 1
    // (0 for none), and where each sits, in track 1's cells counter-clockwise
    // from sensor 1 at 3 o'clock (uStgc.h). Only a custom wheel has sensors.
    int32_t Sensors = 0;
    std::vector<int32_t> SensorCells;

    bool operator==(const TWheelDesign&) const = default;
};

// "256", "128", ..., "2": entry i is 2 to the power (9 - i). Track k of an
// n-track Gray or binary wheel shows entry 8 - n + k.
extern const TTrackArray<std::string_view> CellCountTexts;

// The three-letter names of the six wheel types, used for their thumbnails.
extern const std::array<std::string_view, 6> WheelTypeNames;

// The names of the six wheel types as the command line and design files spell
// them: "unencoded", "index", "quadrature", "gray", "binary", "custom".
extern const std::array<std::string_view, 6> WheelTypeKeys;

}  // namespace pulsedisc
