// Stand-in allocation for TBitmap until the renderer's own version is merged.
#include "uBitmap.h"

#include <cstdlib>
#include <string>

namespace pulsedisc {

// Frees with std::free, matching the calloc in SetSize.
void TBitmap::TFreeBits::operator()(uint8_t* Bits) const {
    std::free(Bits);
}

TBitmap::TBitmap(int Width, int Height) {
    SetSize(Width, Height);
}

void TBitmap::SetSize(int Width, int Height) {
    // Same size: returns at once and keeps the current pixels.
    if (Width == FWidth && Height == FHeight) return;
    if (Width < 0 || Height < 0)
        throw TRasterError("Invalid image size " + std::to_string(Width) + " x " +
                           std::to_string(Height));
    // Each row padded to whole 32-bit words: width 33 gives 8 bytes.
    const size_t Stride = (size_t(Width) + 31) / 32 * 4;
    const size_t Size = Stride * size_t(Height);
    std::unique_ptr<uint8_t[], TFreeBits> Bits;
    // Zero width or height leaves no buffer; calloc zeroes a new one.
    if (Size > 0) {
        Bits = std::unique_ptr<uint8_t[], TFreeBits>(static_cast<uint8_t*>(std::calloc(Size, 1)),
                                                     TFreeBits{Size});
        // The old buffer and size are replaced only after this succeeds.
        if (!Bits) throw TRasterError("Not enough memory for the image");
    }
    FBits = std::move(Bits);
    FWidth = Width;
    FHeight = Height;
    FStride = Stride;
}

}  // namespace pulsedisc
