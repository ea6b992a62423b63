// A recorded ellipse, inside and outline; it paints any range of its rows on request.
#pragma once

#include <cstdint>

#include "uBitmap.h"
#include "uRasterMath.h"

namespace pulsedisc {

// The ellipse inscribed in a box: the inside in the brush colour, the outline
// stroked with the pen centred on it. For a circle the brush may skip the disc
// of pixels already known to hold the brush colour (Clean, below).
struct TEllipseOp {
    TEllipseOp(int X1, int Y1, int X2, int Y2, int PenWidth, TColor Pen, TColor Brush, int Height);
    void Run(TBitmap& Bitmap, int Y0, int Y1) const;
    bool IsCircle() const { return A == B; }
    // Squared doubled distances from the centre: pixels with X^2 + Y^2 < BrushLimit
    // get the brush, the others up to (A + W)^2 the pen.
    int64_t BrushLimit() const;

    int YMin = 0, YMax = -1;
    int64_t Cx2 = 0, Cy2 = 0;  // twice the centre
    int64_t A = 0, B = 0;      // twice the half axes
    int64_t W = 1;             // pen width, which is twice the half pen
    TColor Pen = clBlack, Brush = clWhite;
    // Circles only: pixels with X^2 + Y^2 < Clean already hold the brush colour.
    int64_t Clean = 0;
};

}  // namespace pulsedisc
