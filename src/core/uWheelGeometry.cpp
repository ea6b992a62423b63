/*
 * Computes where a design's wheel falls on a square image: the full-size side, the radii, the
 * track width and the centre, the float cell edge angles, which cells are filled, and the pixel at
 * a polar point, each rounded half to even.
 */
#include "uWheelGeometry.h"

#include <cmath>
#include <numbers>

#include "uNumberText.h"

namespace pulsedisc {

namespace {

// Nearest integer, halves to the even neighbour. Nothing drawable comes from a
// value out of range, which only a design that failed validation could give (a
// zero diameter or track count): 0 then.
int32_t RoundEven(double Value) {
    const double Rounded = RoundHalfEven(Value);
    // The bound keeps the int32_t conversion defined, and a NaN or infinite quotient fails
    // isfinite.
    return std::isfinite(Rounded) && std::abs(Rounded) < 2147483647.0 ? int32_t(Rounded) : 0;
}

}  // namespace

int32_t FullSizeSide(const TWheelDesign& Design) {
    return RoundEven(ImageSideValue(Design.PixelsPerInch, Design.OuterDiameter));
}

TWheelGeometry WheelGeometry(const TWheelDesign& Design, int32_t Side) {
    TWheelGeometry G;
    // Integer division leaves room for the pen at each side: a side of 22 or 23 both give 9.
    G.OuterRadius = (Side - 4) / 2;
    G.HubRadius =
        RoundEven(double(Design.InnerDiameter) / double(Design.OuterDiameter) * G.OuterRadius);
    // For example, (298 - 74) / 5 tracks is 44.8, so 45 pixels.
    G.TrackWidth = Design.TrackCount > 0
                       ? RoundEven(double(G.OuterRadius - G.HubRadius) / Design.TrackCount)
                       : 0;
    G.CentreX = Side / 2;
    G.CentreY = G.CentreX;
    return G;
}

float CellEdgeAngle(int32_t N, int64_t i) {
    const float A = float(360.0 / N);
    return float(double(i) * double(A));
}

bool CellDrawnFilled(const TWheelDesign& Design, int k, int64_t i) {
    const bool Reversed = (Design.WheelType == wtGray || Design.WheelType == wtBinary) &&
                          Design.Direction == drIncrCCW;
    const TPattern& Pattern = Design.Patterns[k];
    const int64_t Length = int64_t(Pattern.size());
    // Reversed, cell 1 of an 8-cell pattern reads character 8.
    const int64_t Index = Reversed ? Length + 1 - i : i;  // 1-based
    // An index outside the pattern, as an empty pattern gives, draws the cell clear.
    return Index >= 1 && Index <= Length && Pattern[size_t(Index - 1)] == '1';
}

double DegreesToRadians(double Degrees) {
    return Degrees / 360.0 * 2.0 * std::numbers::pi;
}

TPixel PolarPixel(int32_t CentreX, int32_t CentreY, int32_t Radius, double Angle) {
    const double Radians = DegreesToRadians(Angle);
    return {CentreX + RoundEven(std::cos(Radians) * Radius),
            CentreY - RoundEven(std::sin(Radians) * Radius)};
}

}  // namespace pulsedisc
