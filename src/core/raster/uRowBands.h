// Painting a bitmap row by row, for drawings that know each row's spans without
// looking at other rows (the exact style's sectors): bands of rows that stay in
// the processor's cache, on two threads for a large image, as the canvas draws.
#pragma once

#include <functional>

#include "uBitmap.h"
#include "uRowsFinal.h"

namespace pulsedisc {

using TBandPaint = std::function<void(int RowBegin, int RowEnd)>;

// What happens to each band once painted: the bands are taken in Order, and
// Then (when set) is called for each on the thread that painted it, so that a
// drawing can finish the band's rows and tell a reader they are final.
struct TBandFollowUp {
    TRowOrder Order = TRowOrder::TopDown;
    TBandPaint Then;
};

// Calls Paint(RowBegin, RowEnd) for bands of rows covering the whole bitmap,
// on two threads for a large image; Paint writes only rows RowBegin to
// RowEnd - 1. An exception from Paint is rethrown once every band has stopped.
void PaintInBands(TBitmap& Bitmap, const TBandPaint& Paint, const TBandFollowUp& After = {});

// Paints pixels X0 to X1 (both included) of row Y, clipped to the bitmap.
void PaintRowSpan(TBitmap& Bitmap, int Y, int X0, int X1, TColor Color);

}  // namespace pulsedisc
