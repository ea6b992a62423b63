// Painting a wheel's annular sectors by the pixel-centre rule: a pixel is
// painted when its centre lies inside a sector. The exact style draws its whole
// image so; the artwork style fills its filled cells so after the pen, so that
// no cell, however narrow, is left with clear pixels inside.
//
// Coordinates: the wheel's centre is the centre of pixel (CentreX, CentreY);
// radii in pixels; angles in degrees counter-clockwise from 3 o'clock on the
// image (y up). Rows are painted in bands, on two threads for a large image.
#pragma once

#include <vector>

#include "uBitmap.h"
#include "uExactGeometry.h"
#include "uRowBands.h"

namespace pulsedisc {

// One track's filled runs between two radii: pixels with InnerRadius <= r <
// OuterRadius whose angle lies in a run, its edges moved outward by Offset
// pixels square to the edge (negative: inward). The runs are in angle order,
// each A0 in [0, 360), and do not meet once offset.
struct TSectorRing {
    double InnerRadius = 0;
    double OuterRadius = 0;
    std::vector<TAngleRun> Runs;
    double Offset = 0;
};

struct TSectorDrawing {
    int CentreX = 0;
    int CentreY = 0;
    std::vector<TSectorRing> Rings;  // painted in Ink
    std::vector<TSectorRing> Holes;  // then painted in Paper: a slotted disc's slots
    std::vector<double> Outlines;    // radii of circles drawn as 1-pixel outlines in Ink
    double CrossHair = -1;           // half-length of the 1-pixel cross-hair marks; < 0: none
    TColor Ink = clBlack;
    bool PaintPaper = false;  // the whole square is first painted Paper
    TColor Paper = clWhite;
};

// After: the order of the bands and what follows each (uRowBands.h).
void PaintSectors(TBitmap& Bitmap, const TSectorDrawing& Drawing, const TBandFollowUp& After = {});

}  // namespace pulsedisc
