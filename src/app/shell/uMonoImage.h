// A TBitmap as a Qt image, for the window's preview and for printing.
#pragma once

#include <QImage>

#include "uBitmap.h"

namespace pulsedisc {

// Bitmap as a QImage::Format_Mono image with the colour table black (0), white
// (1), rows top-down. Throws TError (TErrorKind::Memory) when the memory cannot
// be had.
QImage MonoImage(const TBitmap& Bitmap);

}  // namespace pulsedisc
