// Sending a black-and-white image to a printer page, one bit per pixel.
#pragma once

#include <QImage>
#include <QRect>

#include "uArtworkOptions.h"
#include "uBitmap.h"
#include "uPrintLayout.h"
#include "uWheelDesign.h"

class QPainter;

namespace pulsedisc {

// The full-size image rescaled to Layout's W x H printer pixels (AND where
// reduced, so thin strokes survive; repeated pixels where enlarged), as a 1-bit
// image. Made before a print job starts, so that running out of memory stops
// nothing half-printed. Throws TError (TErrorKind::Memory).
QImage PrintImage(const TBitmap& WheelBitmap, const TPrintLayout& Layout);

// The wheel for Layout in the style Options choose: the artwork style is the
// full-size image rescaled as above; the exact style is drawn afresh from the
// geometry at the printer's own resolution (DpiX, equal to DpiY on every
// printer there is; otherwise drawn at the finer one and rescaled), so that
// the print is exact at the printer's dots. Throws TError (TErrorKind::Memory).
QImage PrintImage(const TWheelDesign& Design, const TArtworkOptions& Options,
                  const TBitmap& WheelBitmap, const TPrintLayout& Layout, int32_t DpiX,
                  int32_t DpiY);

// Copies the whole of Mono (a MonoImage) into Rect (in the painter's
// coordinates), stretched to Rect's size without smoothing. The image reaches
// the paint engine at one bit per pixel, so a printer or PDF engine stores and
// sends it as such.
void PrintBitmap(QPainter& Painter, const QRect& Rect, const QImage& Mono);

}  // namespace pulsedisc
