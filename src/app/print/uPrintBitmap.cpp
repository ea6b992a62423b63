#include "uPrintBitmap.h"

#include <QPainter>

#include "uImageScale.h"
#include "uMonoImage.h"

namespace pulsedisc {

QImage PrintImage(const TBitmap& WheelBitmap, const TPrintLayout& Layout) {
    TBitmap Scaled(Layout.W, Layout.H);
    StretchBitmap(WheelBitmap, Scaled);
    return MonoImage(Scaled);
}

void PrintBitmap(QPainter& Painter, const QRect& Rect, const QImage& Mono) {
    Painter.save();
    // Pixel copies only: smoothing would grey the cell edges, and the PDF engine
    // would ask the printer to interpolate.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(Rect, Mono);
    Painter.restore();
}

}  // namespace pulsedisc
