/*
 * Clips a rectangle fill to the bitmap once, when it is built, then paints whichever of its rows
 * fall inside a requested range.
 */
#include "uRectOp.h"

#include <algorithm>

#include "uRasterSpans.h"

namespace pulsedisc {

TRectOp::TRectOp(int L, int T, int R, int B, TColor C, int Width, int Height) : Color(C) {
    Left = std::max(L, 0);
    // Turns the exclusive right edge into an included column: R = 100 on a bitmap 80 wide gives
    // Right = 79.
    Right = std::min(R, Width) - 1;
    YMin = std::max(T, 0);
    YMax = std::min(B, Height) - 1;
    // An empty column range also empties the row range, so callers that only check YMin > YMax
    // skip the fill and Run paints nothing.
    if (Left > Right) YMax = YMin - 1;  // nothing to paint
}

void TRectOp::Run(TBitmap& Bitmap, int Y0, int Y1) const {
    const int From = std::max(Y0, YMin);
    const int To = std::min(Y1, YMax);
    for (int y = From; y <= To; ++y)
        PaintSpan(Bitmap.Row(y), Left, Right, Color);
}

}  // namespace pulsedisc
