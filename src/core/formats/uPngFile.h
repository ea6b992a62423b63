// PNG files of the drawn wheel: libpng writes the chunks before the image
// data, the image data is compressed here on every core (uPngFile.cpp).
//
// WritePng(File, Bitmap, PixelsPerInch) writes the whole file through File:
//   - 1-bit grey, not interlaced: the same pixels as the BMP, 0 black and
//     1 white, the leftmost pixel the most significant bit, which is how a
//     TBitmap holds its rows, so the rows are read as they stand, without a
//     copy of the image;
//   - a pHYs chunk with the resolution: round(PixelsPerInch / 0.0254) pixels
//     per metre both ways, so that other programs print the wheel at its size;
//   - compressed for speed on the long runs of a wheel's rows (Up filter,
//     zlib's run-length strategy), in pieces joined into one zlib stream.
// A failure (a write that failed, an empty image, libpng giving up) is
// recorded in File (TOutputFile::SetError) and stops the writing; File's owner
// (ReplaceFile, TFileBatch) then reports it and keeps the old file.
#pragma once

#include <cstdint>

#include "uBitmap.h"
#include "uReplaceFile.h"
#include "uRowsFinal.h"

namespace pulsedisc {

// Pixels per metre for a resolution in pixels per inch, rounded to the nearest.
uint32_t PixelsPerMetre(int32_t PixelsPerInch);

// Final, when given, tells which rows of an image still being drawn are final:
// each piece is compressed once its rows (and the row above, for the filter)
// are, top row first, and a drawing that gave up fails File.
void WritePng(TOutputFile& File, const TBitmap& Bitmap, int32_t PixelsPerInch,
              const TRowsFinal* Final = nullptr);

}  // namespace pulsedisc
