#include "uPrintBitmap.h"

#include <algorithm>
#include <cstring>
#include <QPainter>
#include <string>

QImage MonoImage(const pulsedisc::TBitmap& Bitmap) {
    QImage Image(Bitmap.Width(), Bitmap.Height(), QImage::Format_Mono);
    if (Image.isNull())
        throw pulsedisc::TRasterError("Not enough memory for a " + std::to_string(Bitmap.Width()) +
                                      " x " + std::to_string(Bitmap.Height()) +
                                      " pixel print image.");
    // Black first, then white: the PDF engine keeps an image with exactly this
    // table at one bit per pixel; any other table makes it 32-bit colour.
    Image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Same bit order and colours, so whole rows copy; only their order differs,
    // the bitmap keeping its bottom row first.
    const size_t RowBytes = std::min(Bitmap.Stride(), size_t(Image.bytesPerLine()));
    for (int y = 0; y < Bitmap.Height(); ++y)
        std::memcpy(Image.scanLine(y), Bitmap.Row(y), RowBytes);
    return Image;
}

void PrintBitmap(QPainter& Painter, const QRect& Rect, const pulsedisc::TBitmap& Bitmap) {
    PrintBitmap(Painter, Rect, MonoImage(Bitmap));
}

void PrintBitmap(QPainter& Painter, const QRect& Rect, const QImage& Mono) {
    Painter.save();
    // Pixel copies only: smoothing would grey the cell edges, and the PDF engine
    // would ask the printer to interpolate.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(Rect, Mono);
    Painter.restore();
}
