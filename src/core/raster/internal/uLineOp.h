// A recorded straight stroke with round ends; it paints any range of its rows on request.
#pragma once

#include <cstdint>

#include "uBitmap.h"
#include "uRasterMath.h"

namespace pulsedisc {

// Every pixel within half the pen width of the segment: a capsule.
struct TLineOp {
    TLineOp(int X0, int Y0, int X1, int Y1, int PenWidth, TColor Pen, int Height);
    void Run(TBitmap& Bitmap, int Y0, int Y1) const;
    // A lower bound of the squared doubled distance from the doubled point
    // (Cx2, Cy2) to every pixel the line paints.
    int64_t NearestSquared(int64_t Cx2, int64_t Cy2) const;
    // The painted offsets from Ax (mirrored) in row y; false when none.
    bool RowExtent(int64_t y, int64_t& Lo, int64_t& Hi) const;
    bool operator==(const TLineOp&) const = default;
    template <bool Mirror>
    void PaintMiddle(TBitmap& Bitmap, int Y, int64_t Rows, TFloorStepper Lo,
                     TFloorStepper Hi) const;

    int YMin = 0, YMax = -1;
    int64_t Ax = 0, Ay = 0, Dx = 0,
            Dy = 0;         // start and direction, Dy >= 0, Dx >= 0 after mirroring
    bool Mirrored = false;  // x was negated to make Dx >= 0
    int64_t L2 = 0;         // Dx^2 + Dy^2
    int64_t G = 0;          // largest |cross| within half a pen: floor(W * L / 2)
    int W = 1;
    TColor Pen = clBlack;
};

}  // namespace pulsedisc
