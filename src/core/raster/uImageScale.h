// Resizing black-and-white images. Where an image is reduced, the merged pixels
// are combined by AND: a target pixel is black when any source pixel mapped onto
// it is black, so thin black strokes survive. Where it is enlarged, source pixels
// are repeated.
#pragma once

#include "uBitmap.h"

namespace pulsedisc {

// Source reduced 8 to 1 in both directions into a (Width / 8) x (Height / 8) image.
TBitmap ReduceByAnd8(const TBitmap& Source);

// Source stretched over the whole of Target, each axis on its own.
void StretchBitmap(const TBitmap& Source, TBitmap& Target);

}  // namespace pulsedisc
