/*
 * Makes the one-bit picture a print sends and paints it. The bitmap is stretched to the layout's W
 * x H printer pixels; the Exact style first redraws the wheel at the printer's resolution and
 * stretches only when that drawing's size differs from the layout.
 */
#include "uPrintBitmap.h"

#include <algorithm>
#include <QPainter>

#include "uDrawWheel.h"
#include "uImageScale.h"
#include "uMonoImage.h"

namespace pulsedisc {

QImage PrintImage(const TBitmap& WheelBitmap, const TPrintLayout& Layout) {
    TBitmap Scaled(Layout.W, Layout.H);
    StretchBitmap(WheelBitmap, Scaled);
    return MonoImage(Scaled);
}

QImage PrintImage(const TWheelDesign& Design, const TArtworkOptions& Options,
                  const TBitmap& WheelBitmap, const TPrintLayout& Layout, int32_t DpiX,
                  int32_t DpiY) {
    if (Options.Style != TExportStyle::Exact) return PrintImage(WheelBitmap, Layout);
    // Drawn at the finer of the two resolutions: at 600 by 1200 dpi it is drawn at 1200.
    const TBitmap Drawn = DrawImageAt(Design, Options, std::max(DpiX, DpiY));
    // A drawing already at the layout's size skips the stretch.
    if (Drawn.Width() == Layout.W && Drawn.Height() == Layout.H) return MonoImage(Drawn);
    return PrintImage(Drawn, Layout);
}

void PrintBitmap(QPainter& Painter, const QRect& Rect, const QImage& Mono) {
    // The save and restore keep the caller's render hints after this call.
    Painter.save();
    // Pixel copies only: smoothing would grey the cell edges, and the PDF engine
    // would ask the printer to interpolate.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(Rect, Mono);
    Painter.restore();
}

}  // namespace pulsedisc
