#include "uBitmapImage.h"

#include <algorithm>
#include <cstring>

QImage ToQImage(const pulsedisc::TBitmap& Bitmap) {
    QImage Image(Bitmap.Width(), Bitmap.Height(), QImage::Format_Mono);
    if (Image.isNull()) return Image;
    Image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Both store the leftmost pixel in the most significant bit.
    const size_t Bytes = std::min(size_t(Image.bytesPerLine()), Bitmap.Stride());
    for (int y = 0; y < Bitmap.Height(); ++y)
        std::memcpy(Image.scanLine(y), Bitmap.Row(y), Bytes);
    return Image;
}
