// TDrawWheel: draws a validated wheel design onto a square bitmap. The geometry
// comes from the bitmap's width, so one routine serves the preview and the
// full-size image; only the size and the pen width differ.
#pragma once

#include <cstdint>

#include "uBitmap.h"
#include "uWheelDesign.h"

namespace pulsedisc {

struct TPolarPoint {
    int32_t Radius = 0;  // pixels from the wheel centre (input)
    double Angle = 0.0;  // degrees from 3 o'clock, counter-clockwise on the image (input)
    int32_t X = 0;       // canvas x (output)
    int32_t Y = 0;       // canvas y (output)
};

class TDrawWheel {
public:
    // Paints every pixel of Bitmap. PenWidth is the width of every stroke: 3 for
    // the full-size image and a positive preview, 18 for a negative preview.
    void DrawWheel(TBitmap& Bitmap, int32_t PenWidth, const TWheelDesign& Design);

    static double DegToRad(double Degrees);
    void PolarToCanvas(TPolarPoint& Point) const;

    // The geometry of the drawing in progress, set at the start of every DrawWheel.
    int32_t OuterRadius = 0;
    int32_t HubRadius = 0;
    int32_t CentreX = 0;
    int32_t CentreY = 0;
    int32_t TrackWidth = 0;
    TColor ForeColor = clBlack;
    TColor BackColor = clWhite;
};

}  // namespace pulsedisc
