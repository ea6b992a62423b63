#include "uBitmap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <string>

#include "uErrors.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define PULSEDISC_HAVE_MMAP 1
#endif

namespace pulsedisc {

namespace {

// Larger than any real image at 28800 x 28800 yet far from overflowing size_t.
constexpr int MaxBitmapSide = 65536;

#if PULSEDISC_HAVE_MMAP
// Below this a plain allocation is as fast; above it fresh pages from mmap come
// zeroed, and huge pages cut the first-touch page faults about twentyfold.
constexpr size_t MapThreshold = size_t(1) << 21;
constexpr size_t HugePageSize = size_t(1) << 21;

uint8_t* MapZeroed(size_t Size) {
    // Over-allocate so the block can start on a huge-page boundary.
    const size_t Span = Size + HugePageSize;
    void* Raw = mmap(nullptr, Span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Raw == MAP_FAILED) return nullptr;
    const uintptr_t Start = reinterpret_cast<uintptr_t>(Raw);
    const uintptr_t Aligned = (Start + HugePageSize - 1) & ~(HugePageSize - 1);
    if (Aligned > Start) munmap(Raw, Aligned - Start);
    const uintptr_t End = Start + Span;
    const uintptr_t TailStart = (Aligned + Size + 4095) & ~uintptr_t(4095);
    if (TailStart < End) munmap(reinterpret_cast<void*>(TailStart), End - TailStart);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(Aligned), Size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uint8_t*>(Aligned);
}
#endif

std::string OutOfMemoryMessage(int Width, int Height, size_t Bytes) {
    char Text[160];
    std::snprintf(Text, sizeof Text, "Not enough memory for a %d x %d pixel image (%.1f MB).",
                  Width, Height, double(Bytes) / 1e6);
    return Text;
}

}  // namespace

void TBitmap::TFreeBits::operator()(uint8_t* Bits) const {
#if PULSEDISC_HAVE_MMAP
    if (Size >= MapThreshold) {
        munmap(Bits, Size);
        return;
    }
#endif
    delete[] Bits;
}

TBitmap::TBitmap(int Width, int Height) {
    SetSize(Width, Height);
}

void TBitmap::SetSize(int Width, int Height) {
    if (Width == FWidth && Height == FHeight && (FBits || IsEmpty())) return;
    if (Width < 0 || Height < 0 || Width > MaxBitmapSide || Height > MaxBitmapSide) {
        RaiseError(TErrorKind::Memory, "An image of " + std::to_string(Width) + " x " +
                                           std::to_string(Height) + " pixels cannot be made.");
    }
    const size_t Stride = BitmapStride(Width);
    const size_t Size = Stride * size_t(Height);
    // Release the old pixels first so that two large images never coexist.
    FBits.reset();
    FWidth = FHeight = 0;
    FStride = 0;
    if (Size > 0) {
        uint8_t* Bits = nullptr;
#if PULSEDISC_HAVE_MMAP
        if (Size >= MapThreshold)
            Bits = MapZeroed(Size);
        else
#endif
            Bits = new (std::nothrow) uint8_t[Size]();
        if (!Bits) RaiseError(TErrorKind::Memory, OutOfMemoryMessage(Width, Height, Size));
        FBits = std::unique_ptr<uint8_t[], TFreeBits>(Bits, TFreeBits{Size});
    }
    FWidth = Width;
    FHeight = Height;
    FStride = Stride;
}

namespace {

// Each byte's bits in the other order.
constexpr std::array<uint8_t, 256> ReversedBytes = [] {
    std::array<uint8_t, 256> Table{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i)) r |= 0x80 >> i;
        Table[size_t(b)] = uint8_t(r);
    }
    return Table;
}();

}  // namespace

void MirrorRows(TBitmap& Bitmap, int RowBegin, int RowEnd) {
    const int W = Bitmap.Width();
    const size_t Bytes = size_t(W + 7) / 8;
    const int Pad = int(Bytes * 8) - W;  // unused bits at the end of the row's last byte
    for (int y = std::max(RowBegin, 0); y < std::min(RowEnd, Bitmap.Height()); ++y) {
        uint8_t* Row = Bitmap.Row(y);
        // Reversed bytes, each reversed, put the padding first ...
        std::reverse(Row, Row + Bytes);
        for (size_t i = 0; i < Bytes; ++i)
            Row[i] = ReversedBytes[Row[i]];
        if (Pad == 0) continue;
        // ... so the row moves left by the padding's width.
        for (size_t i = 0; i < Bytes; ++i) {
            const uint8_t Next = i + 1 < Bytes ? Row[i + 1] : 0;
            Row[i] = uint8_t((Row[i] << Pad) | (Next >> (8 - Pad)));
        }
    }
}

}  // namespace pulsedisc
