#include "uMonoImage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "uErrors.h"

namespace pulsedisc {

QImage MonoImage(const TBitmap& Bitmap) {
    QImage Image(Bitmap.Width(), Bitmap.Height(), QImage::Format_Mono);
    if (Image.isNull() && !Bitmap.IsEmpty())
        RaiseError(TErrorKind::Memory, "Not enough memory for a " + std::to_string(Bitmap.Width()) +
                                           " x " + std::to_string(Bitmap.Height()) +
                                           " pixel image.");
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

}  // namespace pulsedisc
