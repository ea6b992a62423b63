/*
 * Exact integer square root, and the rectangle stroke, which clamps its box to the bitmap once and
 * can then paint any range of rows.
 */
#include "uRasterOps.h"

#include <algorithm>
#include <cmath>

#include "uRasterSpans.h"

namespace pulsedisc {

int64_t SquareRootFloor(int64_t N) {
    if (N <= 0) return 0;
    int64_t R = int64_t(std::sqrt(double(N)));
    // The double estimate may be off by one for large N; the two loops settle on the exact floor,
    // so 15 gives 3.
    while (R * R > N)
        --R;
    while ((R + 1) * (R + 1) <= N)
        ++R;
    return R;
}

TRectOp::TRectOp(int L, int T, int R, int B, TColor C, int Width, int Height) : Color(C) {
    Left = std::max(L, 0);
    Right = std::min(R, Width) - 1;
    YMin = std::max(T, 0);
    YMax = std::min(B, Height) - 1;
    if (Left > Right) YMax = YMin - 1;  // nothing to paint
}

void TRectOp::Run(TBitmap& Bitmap, int Y0, int Y1) const {
    const int From = std::max(Y0, YMin);
    const int To = std::min(Y1, YMax);
    for (int y = From; y <= To; ++y)
        PaintSpan(Bitmap.Row(y), Left, Right, Color);
}

}  // namespace pulsedisc
