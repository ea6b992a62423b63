// A recorded rectangle fill; it paints any range of its rows on request.
#pragma once

#include <cstdint>

#include "uBitmap.h"
#include "uRasterMath.h"

namespace pulsedisc {

// Paints Left <= x < Right, Top <= y < Bottom.
struct TRectOp {
    TRectOp(int Left, int Top, int Right, int Bottom, TColor Color, int Width, int Height);
    void Run(TBitmap& Bitmap, int Y0, int Y1) const;
    int YMin = 0, YMax = -1;   // rows touched, both included
    int Left = 0, Right = -1;  // columns, both included, inside the bitmap
    TColor Color = clBlack;
};

}  // namespace pulsedisc
