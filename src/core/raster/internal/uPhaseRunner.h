// Carries out recorded drawing in bands of rows that stay in the processor's
// cache: every stroke touching a band is painted there in recording order, then
// the flood fills that follow the strokes run right behind, band by band. On a
// large image a second thread does the same for the lower half of the rows.
#pragma once

#include <vector>

#include "uBitmap.h"
#include "uStrokeOp.h"

namespace pulsedisc {

struct TSeed {
    int X, Y;
};

// Strokes in order, then the fills of one fill colour (order among them does not
// matter). Either list may be empty.
struct TPhase {
    std::vector<TStrokeOp> Strokes;
    std::vector<TSeed> Seeds;
    TColor FillColor = clBlack;
};

// Rows per band: 64 rows of a 28800-pixel image take 230 KB.
constexpr int BandRows = 64;

// Carries out one phase on Bitmap; a large image takes two threads.
void RunPhase(TBitmap& Bitmap, const TPhase& Phase);

}  // namespace pulsedisc
