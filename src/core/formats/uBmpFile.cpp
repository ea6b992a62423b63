#include "uBmpFile.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "uReplaceFile.h"

namespace pulsedisc {

namespace {

// BITMAPFILEHEADER
constexpr uint32_t FileHeaderSize = 14;
constexpr uint8_t Signature[2] = {'B', 'M'};
// BITMAPINFOHEADER
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint16_t Planes = 1;
constexpr uint32_t CompressionNone = 0;  // BI_RGB
constexpr uint32_t ResolutionUnset = 0;  // pixels per metre; the file records none
constexpr uint32_t ColoursImportantAll = 0;
constexpr uint32_t ColourEntrySize = 4;  // blue, green, red, reserved

// The two colours of a wheel: bit 0 black, bit 1 white.
constexpr TBmpColour WheelColours[] = {{0, 0, 0}, {255, 255, 255}};

// Rows of an image still being drawn go out in stretches of about this many
// bytes: large enough that the writes cost nothing, small enough that the last
// one, written after the drawing ends, is quick.
constexpr size_t WriteStretchBytes = size_t(1) << 20;

static_assert(FileHeaderSize + InfoHeaderSize + 2 * ColourEntrySize == BmpHeaderSize);

// Little-endian fields, one after the other, into a buffer of the right size.
class THeaderWriter {
public:
    explicit THeaderWriter(uint8_t* Target) : FPos(Target) {}
    void Bytes(const uint8_t* Data, size_t Count) {
        for (size_t i = 0; i < Count; ++i)
            *FPos++ = Data[i];
    }
    void U16(uint16_t Value) {
        *FPos++ = uint8_t(Value);
        *FPos++ = uint8_t(Value >> 8);
    }
    void U32(uint32_t Value) {
        for (int Shift = 0; Shift < 32; Shift += 8)
            *FPos++ = uint8_t(Value >> Shift);
    }

private:
    uint8_t* FPos;
};

// Bytes before the pixel rows of an image with a palette of Colours entries.
uint32_t HeaderSize(size_t Colours) {
    return FileHeaderSize + InfoHeaderSize + ColourEntrySize * uint32_t(Colours);
}

// Everything before the pixel rows, HeaderSize(Palette.size()) bytes into Out:
// both headers and the colour table.
void PutHeader(uint8_t* Out, int Width, int Height, uint16_t BitsPerPixel, uint32_t RowLength,
               std::span<const TBmpColour> Palette) {
    const uint32_t Offset = HeaderSize(Palette.size());
    const uint32_t ImageSize = Height > 0 ? RowLength * uint32_t(Height) : 0;
    THeaderWriter W(Out);
    // clang-format off
    // File header.
    W.Bytes(Signature, 2);                      //  0 signature "BM"
    W.U32(Offset + ImageSize);                  //  2 file size
    W.U16(0);                                   //  6 reserved
    W.U16(0);                                   //  8 reserved
    W.U32(Offset);                              // 10 offset of the pixel rows
    // Information header.
    W.U32(InfoHeaderSize);                      // 14 size of this header
    W.U32(uint32_t(std::max(Width, 0)));        // 18 width
    W.U32(uint32_t(std::max(Height, 0)));       // 22 height; positive: bottom row first
    W.U16(Planes);                              // 26 planes
    W.U16(BitsPerPixel);                        // 28 bits per pixel
    W.U32(CompressionNone);                     // 30 compression
    W.U32(ImageSize);                           // 34 size of the pixel rows
    W.U32(ResolutionUnset);                     // 38 horizontal resolution
    W.U32(ResolutionUnset);                     // 42 vertical resolution
    W.U32(uint32_t(Palette.size()));            // 46 colours in the table
    W.U32(ColoursImportantAll);                 // 50 important colours: all
    // Colour table from 54, an entry a colour.
    for (const TBmpColour& C : Palette) {
        const uint8_t Entry[ColourEntrySize] = {C.Blue, C.Green, C.Red, 0};
        W.Bytes(Entry, ColourEntrySize);
    }
    // clang-format on
}

}  // namespace

uint32_t BmpRowLength(int Width) {
    return uint32_t(BitmapStride(Width));
}

uint64_t BmpFileSize(int Width, int Height) {
    if (Height <= 0) return BmpHeaderSize;
    return BmpHeaderSize + uint64_t(BmpRowLength(Width)) * uint64_t(Height);
}

std::array<uint8_t, BmpHeaderSize> BmpHeader(int Width, int Height) {
    std::array<uint8_t, BmpHeaderSize> Out{};
    PutHeader(Out.data(), Width, Height, 1, BmpRowLength(Width), WheelColours);
    return Out;
}

void WriteBmp(TOutputFile& File, const TBitmap& Bitmap, const TRowsFinal* Final) {
    // The size fields hold 32 bits.
    if (BmpFileSize(Bitmap.Width(), Bitmap.Height()) > std::numeric_limits<uint32_t>::max()) {
        File.SetError(EFBIG);
        return;
    }
    // The rows are already laid out as the file stores them: no copies.
    const auto Head = BmpHeader(Bitmap.Width(), Bitmap.Height());
    File.Write(Head.data(), Head.size());
    const int Height = Bitmap.Height();
    if (!Final || Final->Order() != TRowOrder::BottomUp) {
        if (!WaitForRows(Final, 0, Height)) File.SetError(ECANCELED);
        File.Write(Bitmap.Bits(), Bitmap.BitsSize());
        return;
    }
    // Bottom row first, each stretch as soon as it is final.
    const int Rows =
        int(std::max<size_t>(1, WriteStretchBytes / std::max<size_t>(1, Bitmap.Stride())));
    for (int End = Height; End > 0 && !File.Failed(); End -= Rows) {
        const int Begin = std::max(0, End - Rows);
        if (!Final->WaitFor(Begin, End)) {
            File.SetError(ECANCELED);
            return;
        }
        File.Write(Bitmap.Row(End - 1), Bitmap.Stride() * size_t(End - Begin));
    }
}

void WriteBmpFile(const TBitmap& Bitmap, const std::filesystem::path& Path) {
    ReplaceFile(Path, [&](TOutputFile& File) { WriteBmp(File, Bitmap); });
}

std::vector<uint8_t> EncodeBmp8(std::span<const uint8_t> Pixels, int Width, int Height,
                                std::span<const TBmpColour> Palette) {
    const uint32_t RowLength = (uint32_t(std::max(Width, 0)) + 3) / 4 * 4;
    std::vector<uint8_t> Out(HeaderSize(Palette.size()));
    PutHeader(Out.data(), Width, Height, 8, RowLength, Palette);
    for (int y = Height - 1; y >= 0; --y) {
        const auto Row = Pixels.begin() + ptrdiff_t(y) * Width;
        Out.insert(Out.end(), Row, Row + Width);
        Out.resize(Out.size() + (RowLength - uint32_t(Width)), 0);
    }
    return Out;
}

}  // namespace pulsedisc
