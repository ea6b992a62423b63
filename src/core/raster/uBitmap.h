// TBitmap: a black-and-white image at one bit per pixel, laid out in memory
// exactly as the pixel rows of a 1-bit BMP file, so that saving it is one write:
//   - rows are stored bottom row first;
//   - each row takes BitmapStride(Width) = ((Width + 31) / 32) * 4 bytes, the padding bits are 0;
//   - in each byte the leftmost pixel is the most significant bit;
//   - bit 0 is black (colour-table entry 0), bit 1 is white (entry 1).
// Coordinates are those of a canvas: (0, 0) is the top-left pixel, y grows downward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pulsedisc {

// The two colour-table entries, and so the two values a pixel can have.
enum TColor : uint8_t {
    clBlack = 0,
    clWhite = 1,
};

// Bytes in one row of Width pixels: whole 32-bit words, as a BMP file stores
// them. 0 for a width of 0 or less.
constexpr size_t BitmapStride(int Width) {
    return Width <= 0 ? 0 : size_t((unsigned(Width) + 31) / 32) * 4;
}

class TBitmap {
public:
    TBitmap() = default;
    // Every pixel starts black (all bits 0). Throws TError (TErrorKind::Memory)
    // with a message for the user when the memory cannot be had or the size is
    // out of range.
    TBitmap(int Width, int Height);

    TBitmap(TBitmap&&) noexcept = default;
    TBitmap& operator=(TBitmap&&) noexcept = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
    size_t Stride() const { return FStride; }

    // Row y counted from the top.
    uint8_t* Row(int y) { return FBits.get() + size_t(FHeight - 1 - y) * FStride; }
    const uint8_t* Row(int y) const { return FBits.get() + size_t(FHeight - 1 - y) * FStride; }

    TColor Pixel(int x, int y) const { return TColor((Row(y)[x >> 3] >> (7 - (x & 7))) & 1); }
    void SetPixel(int x, int y, TColor Color) {
        uint8_t& Byte = Row(y)[x >> 3];
        const uint8_t Mask = uint8_t(0x80u >> (x & 7));
        Byte = Color == clWhite ? uint8_t(Byte | Mask) : uint8_t(Byte & ~Mask);
    }

    // All rows, bottom row first, as a BMP file stores them: Stride() * Height() bytes.
    const uint8_t* Bits() const { return FBits.get(); }
    uint8_t* Bits() { return FBits.get(); }
    size_t BitsSize() const { return FStride * size_t(FHeight); }

    // Keeps the pixels when the size is already Width x Height, otherwise
    // allocates anew (all black). Throws like the constructor.
    void SetSize(int Width, int Height);

private:
    struct TFreeBits {
        // Bytes allocated. No default member initialiser: GCC 12 then cannot
        // default-construct the deleter inside the still incomplete TBitmap;
        // unique_ptr value-initialises it to 0 anyway.
        size_t Size;
        void operator()(uint8_t* Bits) const;
    };
    int FWidth = 0;
    int FHeight = 0;
    size_t FStride = 0;
    std::unique_ptr<uint8_t[], TFreeBits> FBits;
};

// Rows RowBegin to RowEnd - 1 of Bitmap drawn left for right: pixel x becomes
// pixel Width - 1 - x; the padding bits of each row stay 0.
void MirrorRows(TBitmap& Bitmap, int RowBegin, int RowEnd);

}  // namespace pulsedisc
