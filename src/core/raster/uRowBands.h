// Painting a bitmap row by row, for drawings that know each row's spans without
// looking at other rows (the exact style's sectors): bands of rows that stay in
// the processor's cache, on two threads for a large image, as the canvas draws.
#pragma once

#include <functional>

#include "uBitmap.h"

namespace pulsedisc {

// Calls Paint(RowBegin, RowEnd) for bands of rows covering the whole bitmap,
// on two threads for a large image; Paint writes only rows RowBegin to
// RowEnd - 1. An exception from Paint is rethrown once every band has stopped.
void PaintInBands(TBitmap& Bitmap, const std::function<void(int RowBegin, int RowEnd)>& Paint);

// Paints pixels X0 to X1 (both included) of row Y, clipped to the bitmap.
void PaintRowSpan(TBitmap& Bitmap, int Y, int X0, int X1, TColor Color);

}  // namespace pulsedisc
