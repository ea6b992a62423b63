// TDrawWheel: draws a validated wheel design onto a square bitmap. The geometry
// comes from the bitmap's width, so one routine serves the preview and the
// full-size image; only the size and the pen width differ. DrawPreviewImage and
// DrawFullSizeImage are those two images, as every caller draws them.
#pragma once

#include <cstdint>
#include <vector>

#include "uBitmap.h"
#include "uWheelDesign.h"

namespace pulsedisc {

struct TPolarPoint {
    int32_t Radius = 0;  // pixels from the wheel centre (input)
    double Angle = 0.0;  // degrees from 3 o'clock, counter-clockwise on the image (input)
    int32_t X = 0;       // canvas x (output)
    int32_t Y = 0;       // canvas y (output)
};

// Where a wheel lies on a Side x Side image: the rule the renderer draws by, and
// the one a reader of a drawing measures by.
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

TWheelGeometry WheelGeometry(const TWheelDesign& Design, int32_t Side);

// Cell i (from 1) of a track of N cells spans CellEdgeAngle(N, i - 1) to
// CellEdgeAngle(N, i) degrees, counter-clockwise from 3 o'clock. The cell angle
// 360 / N is held as a float, and so is every edge.
float CellEdgeAngle(int32_t N, int64_t i);

// Whether cell i (from 1) of track k is drawn filled (in the wheel's own colour):
// Gray and binary codes are laid the other way round on a wheel whose codes
// increase counter-clockwise.
bool CellDrawnFilled(const TWheelDesign& Design, int k, int64_t i);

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

// Where a sensor mark lies on a drawing whose outer radius is OuterRadius and
// whose track 1 is TrackWidth wide: a radial tick from the outer circle inward,
// Length pixels long, head 1's twice as long as the others'. The drawing has no
// room outside the outer circle, so the ticks lie on the rim of track 1, and no
// deeper than a third of its width: a sensor reads the track across its middle.
struct TSensorTick {
    double Angle = 0.0;  // degrees counter-clockwise from 3 o'clock
    int32_t Length = 0;  // pixels inward from the outer circle
};
std::vector<TSensorTick> SensorTicks(const TWheelDesign& Design, int32_t TrackWidth);

// The full-size image is drawn with a 3-pixel pen. The preview is drawn eight
// times larger and reduced by AND, with a pen of 3 pixels, or 18 for a negative:
// thin white strokes would vanish in the reduction.
constexpr int32_t FullSizePenWidth = 3;
constexpr int32_t PreviewSide = 144;
constexpr int32_t PreviewScale = 8;
constexpr int32_t PositivePreviewPenWidth = 3;
constexpr int32_t NegativePreviewPenWidth = 18;

// The side in pixels of the full-size image of a validated design:
// round(PixelsPerInch x OuterDiameter).
int32_t FullSizeSide(const TWheelDesign& Design);

// The 144 x 144 preview of a validated design.
TBitmap DrawPreviewImage(const TWheelDesign& Design);

// The full-size image of a validated design into Bitmap, which is sized for it
// first (an image of the right size is drawn again on the same memory). Throws
// TError (TErrorKind::Memory) when the memory cannot be had.
void DrawFullSizeImage(const TWheelDesign& Design, TBitmap& Bitmap);
TBitmap DrawFullSizeImage(const TWheelDesign& Design);

}  // namespace pulsedisc
