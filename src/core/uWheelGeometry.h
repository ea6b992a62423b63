// Where a wheel lies on a square image, in pixels: the rule the renderer draws
// by, the check measures by and the vector shapes trace. It sits below all
// three, so each includes it and none includes another.
#pragma once

#include <cstdint>

#include "uWheelDesign.h"

namespace pulsedisc {

// The full-size image is drawn with a 3-pixel pen.
constexpr int32_t FullSizePenWidth = 3;

// The side in pixels of the full-size image of a validated design:
// round(PixelsPerInch x OuterDiameter).
int32_t FullSizeSide(const TWheelDesign& Design);

struct TWheelGeometry {
    int32_t OuterRadius = 0;
    int32_t HubRadius = 0;
    int32_t CentreX = 0;
    int32_t CentreY = 0;
    int32_t TrackWidth = 0;

    // The radii of track k's outer and inner edges.
    int32_t TrackOuterEdge(int k) const { return OuterRadius - (k - 1) * TrackWidth; }
    int32_t TrackInnerEdge(int k) const { return OuterRadius - k * TrackWidth; }
};

// The geometry of Design drawn on a Side x Side image.
TWheelGeometry WheelGeometry(const TWheelDesign& Design, int32_t Side);

// Cell i (from 1) of a track of N cells spans CellEdgeAngle(N, i - 1) to
// CellEdgeAngle(N, i) degrees, counter-clockwise from 3 o'clock. The cell angle
// 360 / N is held as a float, and so is every edge.
float CellEdgeAngle(int32_t N, int64_t i);

// Whether cell i (from 1) of track k is drawn filled (in the wheel's own colour):
// Gray and binary codes are laid the other way round on a wheel whose codes
// increase counter-clockwise.
bool CellDrawnFilled(const TWheelDesign& Design, int k, int64_t i);

double DegreesToRadians(double Degrees);

struct TPixel {
    int32_t X = 0;
    int32_t Y = 0;
};

// The pixel of the point Radius pixels from (CentreX, CentreY) at Angle degrees
// counter-clockwise from 3 o'clock; image y points down. Both offsets are
// rounded half to even.
TPixel PolarPixel(int32_t CentreX, int32_t CentreY, int32_t Radius, double Angle);

}  // namespace pulsedisc
