// Where the wheel's outer edge lies in an image: a circle fitted by least
// squares to points found along rays from the designed centre, each where the
// wheel's colour first meets a ray coming in from outside. A wheel drawn at
// the wrong scale, or an image shifted, shows here before anywhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc {

struct TOuterRing {
    double CentreX = 0.0;  // pixels, in the image's own terms (y down)
    double CentreY = 0.0;
    double Radius = 0.0;  // pixels: out to the wheel's outer edge
    int32_t Points = 0;   // edge points the circle was fitted to
};

struct TEdgePoint {
    double X, Y;
};

// The circle through Points by least squares (x² + y² + D x + E y + F = 0);
// none for fewer than three points or points on a line.
std::optional<TOuterRing> FitCircle(const std::vector<TEdgePoint>& Points);

// The outer edge of a wheel of Radius pixels drawn about pixel (CentreX,
// CentreY); none when too little of it lies inside the image to be sure.
std::optional<TOuterRing> FitOuterRing(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                                       double Radius, TColor Filled);

}  // namespace pulsedisc
