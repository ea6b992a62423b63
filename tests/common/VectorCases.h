// Wheels for the vector writers' tests: every type, a negative, Gray and binary
// counter-clockwise, blank tracks, a custom string and an odd side, small enough
// to rasterise quickly. And an independent model of the exact style: the ink at a
// point of the wheel, from the design's true radii and cell angles.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "uDrawWheel.h"
#include "uValidation.h"
#include "ValidationFakes.h"

namespace pulsedisc::testing {

struct TVectorCase {
    const char* Name;
    TWheelDesign Design;
};

inline std::vector<TVectorCase> VectorCases() {
    std::vector<TVectorCase> Cases;
    auto Add = [&](const char* Name, TWheelInputs Inputs) {
        Cases.push_back({Name, ValidDesign(Inputs)});
    };
    TWheelInputs Unencoded = InputsFor(wtUnencoded, 3);
    Unencoded.TrackTexts[1] = "36";
    Unencoded.NoCode[2] = true;
    Unencoded.TrackTexts[3] = "60";
    Unencoded.PixInText = "150";
    Add("unencoded_blank_track", Unencoded);

    TWheelInputs Index = InputsFor(wtIndex, 2);
    Index.TrackTexts[1] = "24";
    Index.PixInText = "120";
    Add("index", Index);

    TWheelInputs Quadrature = InputsFor(wtQuadrature, 2);
    Quadrature.TrackTexts[1] = "20";
    Quadrature.PixInText = "150";
    Quadrature.Negative = true;
    Add("quadrature_negative", Quadrature);

    TWheelInputs Gray = InputsFor(wtGray, 5);
    Gray.DirectionIndex = drIncrCCW;
    Gray.PixInText = "150";
    Add("gray_ccw", Gray);

    TWheelInputs Binary = InputsFor(wtBinary, 4);
    Binary.DirectionIndex = drIncrCCW;
    Binary.ODText = "1.5";
    Binary.IDText = "0.3";
    Binary.PixInText = "200";
    Add("binary_ccw", Binary);

    TWheelInputs Custom = InputsFor(wtCustom, 3);
    Custom.TrackTexts[1] = "110100111000101";
    Custom.NoCode[2] = true;
    Custom.TrackTexts[3] = "10";
    Custom.PixInText = "150";
    Custom.Negative = true;
    Add("custom_negative_blank", Custom);

    TWheelInputs Odd = InputsFor(wtCustom, 2);  // 301 pixels a side
    Odd.TrackTexts[1] = "1";
    Odd.TrackTexts[2] = "0110";
    Odd.ODText = "1.0";
    Odd.IDText = "0.3";
    Odd.PixInText = "301";
    Add("custom_odd_side", Odd);
    return Cases;
}

// What the exact style puts at (X, Y) inches from the centre (y up): +1 ink,
// 0 paper, -1 too close (within Margin inches) to a boundary to say.
inline int ExactInk(const TWheelDesign& Design, double X, double Y, double Margin) {
    const double R = std::hypot(X, Y), Ro = Design.OuterDiameter / 2.0,
                 Rh = Design.InnerDiameter / 2.0;
    const double W = (Ro - Rh) / Design.TrackCount;
    for (int k = 0; k <= Design.TrackCount; ++k)
        if (std::abs(R - (Ro - k * W)) < Margin) return -1;
    if (R > Ro || R < Rh)
        return (R < Rh && (std::abs(X) < Margin || std::abs(Y) < Margin)) ? -1 : 0;
    const int Track = int((Ro - R) / W) + 1;
    if (Design.Blank[Track]) return Design.Negative ? 1 : 0;
    const int32_t N = Design.CellCounts[Track];
    double Angle = std::atan2(Y, X) * 180.0 / std::numbers::pi;
    if (Angle < 0) Angle += 360.0;
    const double Cell = Angle / (360.0 / N);
    const double Nearest = std::round(Cell) * (360.0 / N);
    if (std::abs(Angle - Nearest) * std::numbers::pi / 180.0 * R < Margin) return -1;
    const bool Filled = CellDrawnFilled(Design, Track, int64_t(Cell) + 1);
    return Filled != Design.Negative ? 1 : 0;
}

}  // namespace pulsedisc::testing
