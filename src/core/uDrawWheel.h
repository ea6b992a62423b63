// TDrawWheel: draws a validated wheel design onto a square bitmap. The geometry
// comes from the bitmap's width, so one routine serves the preview and the
// full-size image; only the size and the pen width differ. DrawPreviewImage and
// DrawFullSizeImage are those two images, as every caller draws them.
#pragma once

#include <cstdint>

#include "uBitmap.h"
#include "uWheelDesign.h"
#include "uWheelGeometry.h"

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

    // The radii of track k's outer and inner edges in the drawing in progress.
    int32_t TrackOuterEdge(int k) const { return OuterRadius - (k - 1) * TrackWidth; }
    int32_t TrackInnerEdge(int k) const { return OuterRadius - k * TrackWidth; }

    // The geometry of the drawing in progress, set at the start of every DrawWheel.
    int32_t OuterRadius = 0;
    int32_t HubRadius = 0;
    int32_t CentreX = 0;
    int32_t CentreY = 0;
    int32_t TrackWidth = 0;
    TColor ForeColor = clBlack;
    TColor BackColor = clWhite;
};

// The preview is drawn eight times larger and reduced by AND, with a pen of 3
// pixels (as the full-size image), or 18 for a negative: thin white strokes
// would vanish in the reduction.
constexpr int32_t PreviewSide = 144;
constexpr int32_t PreviewScale = 8;
constexpr int32_t PositivePreviewPenWidth = 3;
constexpr int32_t NegativePreviewPenWidth = 18;

// The 144 x 144 preview of a validated design.
TBitmap DrawPreviewImage(const TWheelDesign& Design);

// The full-size image of a validated design into Bitmap, which is sized for it
// first (an image of the right size is drawn again on the same memory). Throws
// TError (TErrorKind::Memory) when the memory cannot be had.
void DrawFullSizeImage(const TWheelDesign& Design, TBitmap& Bitmap);
TBitmap DrawFullSizeImage(const TWheelDesign& Design);

}  // namespace pulsedisc
