// TDrawWheel: draws a validated wheel design onto a square bitmap. The geometry
// comes from the bitmap's width, so one routine serves the preview and the
// full-size image; only the size and the pen width differ. DrawPreviewImage and
// DrawFullSizeImage are those two images, as every caller draws them.
#pragma once

#include <cstdint>
#include <vector>

#include "uArtworkOptions.h"
#include "uBitmap.h"
#include "uRowBands.h"
#include "uRowsFinal.h"
#include "uWheelDesign.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

struct TPolarPoint {
    int32_t Radius = 0;  // pixels from the wheel centre (input)
    double Angle = 0.0;  // degrees from 3 o'clock, counter-clockwise on the image (input)
    int32_t X = 0;       // canvas x (output)
    int32_t Y = 0;       // canvas y (output)
};

// A drawing as designed, or flipped left for right (for a film's emulsion side).
enum class TDrawnSide { AsDesigned, Mirrored };

class TDrawWheel {
public:
    // Paints every pixel of Bitmap. PenWidth is the width of every stroke: 3 for
    // the full-size image and a positive preview, 18 for a negative preview.
    // Final, when given, is told of the rows as they become final, which is
    // only in the last pass: the flood fills may reach any row until they end.
    // Mirrored flips each band's rows as the last pass finishes it.
    void DrawWheel(TBitmap& Bitmap, int32_t PenWidth, const TWheelDesign& Design,
                   TRowsFinal* Final = nullptr, TDrawnSide Side = TDrawnSide::AsDesigned);

    static double DegToRad(double Degrees);
    void PolarToCanvas(TPolarPoint& Point) const;

    // The radii of track k's outer and inner edges in the drawing in progress.
    int32_t TrackOuterEdge(int k) const { return OuterRadius - (k - 1) * TrackWidth; }
    int32_t TrackInnerEdge(int k) const { return OuterRadius - k * TrackWidth; }
    // Paints every filled cell's pixels (centres inside its sector) in ForeColor,
    // in bands taken and followed up as After says.
    void FillCells(TBitmap& Bitmap, const TWheelDesign& Design,
                   const TBandFollowUp& After = {}) const;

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

// The same in the style Options choose. The artwork style is the drawing above.
// The exact style fills each pixel whose centre lies inside a filled cell's
// exact annular sector (uExactGeometry), its run edges moved by the edge
// offset, and draws the outer circle and the hub hole as 1-pixel outlines, the
// hub's cross-hair as 1-pixel marks and the zero mark at 0 degrees (and the
// sensor marks) as the artwork's sensor marks; a negative is the positive
// inverted: the true negative, the square ink but the filled cells. Options'
// Mirror flips every output left for right, pixel for pixel.
// The wheel's centre is the centre of pixel (Side / 2, Side / 2) and its radii
// are the design's in inches times the pixels per inch. The offset must have
// passed CheckEdgeOffset.
TBitmap DrawPreviewImage(const TWheelDesign& Design, const TArtworkOptions& Options);
// Final, when given, is told of the rows as they become final, for a file
// written while the image is drawn (uRowsFinal.h).
void DrawFullSizeImage(const TWheelDesign& Design, const TArtworkOptions& Options, TBitmap& Bitmap,
                       TRowsFinal* Final = nullptr);
TBitmap DrawFullSizeImage(const TWheelDesign& Design, const TArtworkOptions& Options);

// The wheel drawn at PixelsPerInch (for a printer's own dots), on a square of
// round(PixelsPerInch x OuterDiameter) pixels. The exact style draws from the
// geometry at that resolution; the artwork style is the artwork drawn as if the
// design's own resolution were PixelsPerInch rounded (the pen stays 3 pixels).
TBitmap DrawImageAt(const TWheelDesign& Design, const TArtworkOptions& Options,
                    double PixelsPerInch);

}  // namespace pulsedisc
