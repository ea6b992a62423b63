// Reading BMP files: the headers as uBmpFile.cpp writes them, and the other
// uncompressed layouts other programs write.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "uErrors.h"
#include "uImageReadParts.h"

namespace pulsedisc {

namespace {

// BITMAPFILEHEADER, 14 bytes.
constexpr size_t FileHeaderSize = 14;
constexpr size_t PixelOffsetAt = 10;  // offset of the pixel rows from the file's start
// The information header follows; its own first field is its size.
constexpr uint32_t InfoHeaderSize = 40;  // BITMAPINFOHEADER (Windows 3)
constexpr uint32_t V4HeaderSize = 108;   // BITMAPV4HEADER
constexpr uint32_t V5HeaderSize = 124;   // BITMAPV5HEADER
constexpr size_t WidthAt = 4, HeightAt = 8, PlanesAt = 12, BitCountAt = 14;
constexpr size_t CompressionAt = 16, ColoursUsedAt = 32;
constexpr size_t XPerMetreAt = 24, YPerMetreAt = 28;  // resolution, pixels per metre; 0 for none
constexpr size_t MasksAt = 40;  // red, green, blue masks in V4/V5 headers and after a 40-byte one
constexpr uint32_t CompressionNone = 0;       // BI_RGB
constexpr uint32_t CompressionBitFields = 3;  // BI_BITFIELDS
constexpr size_t ColourEntrySize = 4;         // blue, green, red, reserved

// Assembles the value byte by byte, least significant first, so the result is the same on any host
// byte order.
uint32_t U32(const uint8_t* Bytes) {
    return uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 |
           uint32_t(Bytes[3]) << 24;
}
uint16_t U16(const uint8_t* Bytes) {
    return uint16_t(Bytes[0] | Bytes[1] << 8);
}

// A short read raises a File error naming What, so the caller never works on a partly filled
// buffer.
void ReadExactly(std::FILE* File, void* Target, size_t Size, const char* What) {
    if (std::fread(Target, 1, Size, File) != Size)
        RaiseError(TErrorKind::File, std::string("the file ends before ") + What);
}

}  // namespace

// Head is sized for the largest accepted header, so every header read below fits in it. A 40-byte
// header's 12 colour-mask bytes land at bytes 54 to 65, which also fit.
void ReadBmp(std::FILE* File, TImageSink& Sink) {
    uint8_t Head[FileHeaderSize + V5HeaderSize] = {};
    // Reads the file header plus the first 4 bytes of the information header, which give that
    // header's size.
    ReadExactly(File, Head, FileHeaderSize + 4, "its headers");
    const uint32_t PixelOffset = U32(Head + PixelOffsetAt);
    const uint8_t* Info = Head + FileHeaderSize;
    const uint32_t InfoSize = U32(Info);
    // The size must be checked before the rest is read. Otherwise InfoSize - 4 could reach past
    // Head.
    if (InfoSize != InfoHeaderSize && InfoSize != V4HeaderSize && InfoSize != V5HeaderSize)
        RaiseError(TErrorKind::File,
                   "a BMP with a " + std::to_string(InfoSize) +
                       "-byte header, which is not read (40, 108 or 124 bytes are)");
    ReadExactly(File, Head + FileHeaderSize + 4, InfoSize - 4, "its headers");

    // Width and height are signed 32-bit fields. They are narrowed to int32_t before widening, so
    // a stored height of 0xFFFFFF9C becomes -100: top-down, 100 rows.
    const int64_t Width = int32_t(U32(Info + WidthAt));
    const int64_t StoredHeight = int32_t(U32(Info + HeightAt));
    const bool TopDown = StoredHeight < 0;
    // The negation is done in 64 bits, so INT32_MIN does not overflow.
    const int64_t Height = TopDown ? -StoredHeight : StoredHeight;
    const int Bits = U16(Info + BitCountAt);
    const uint32_t Compression = U32(Info + CompressionAt);
    if (U16(Info + PlanesAt) != 1) RaiseError(TErrorKind::File, "a BMP with more than one plane");
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32)
        RaiseError(TErrorKind::File,
                   "a BMP of " + std::to_string(Bits) +
                       " bits a pixel, which is not read (1, 4, 8, 24 and 32 are)");

    // 32-bit pixels with bit fields are read when the fields are the usual BGRA ones.
    std::array<uint32_t, 3> Masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    // A V4 or V5 header holds the masks at offset 40 inside itself. A 40-byte header is followed
    // by them, so they are read into the next 12 bytes first.
    if (Compression == CompressionBitFields && Bits == 32) {
        if (InfoSize == InfoHeaderSize)
            ReadExactly(File, Head + FileHeaderSize + InfoSize, 12, "its colour masks");
        const std::array<uint32_t, 3> Given = {U32(Info + MasksAt), U32(Info + MasksAt + 4),
                                               U32(Info + MasksAt + 8)};
        // Only the default masks pass, because pixels are read below as bytes 2, 1 and 0 for red,
        // green and blue.
        if (Given != Masks)
            RaiseError(TErrorKind::File,
                       "a BMP with colour masks other than 8 bits each of blue, green and red");
    } else if (Compression != CompressionNone) {
        RaiseError(TErrorKind::File,
                   "a compressed BMP, which is not read (only uncompressed ones are)");
    }
    Sink.Start(Width, Height);
    const int32_t XPerMetre = int32_t(U32(Info + XPerMetreAt));
    const int32_t YPerMetre = int32_t(U32(Info + YPerMetreAt));
    // A resolution of 0 means none is recorded, as uBmpFile.cpp writes it. The sink is told only
    // when both axes are positive.
    if (XPerMetre > 0 && YPerMetre > 0) Sink.Resolution(XPerMetre, YPerMetre);

    // The palette, each entry's grey level.
    std::vector<uint8_t> PaletteGrey;
    if (Bits <= 8) {
        const uint32_t Used = U32(Info + ColoursUsedAt);
        // A count of 0 means the full 2^Bits entries, and larger counts are clamped. An 8-bit file
        // claiming 300 colours reads 256.
        const uint32_t Entries = Used == 0 ? 1u << Bits : std::min<uint32_t>(Used, 1u << Bits);
        const long PaletteAt = long(FileHeaderSize + InfoSize);
        std::vector<uint8_t> Palette(Entries * ColourEntrySize);
        if (std::fseek(File, PaletteAt, SEEK_SET) != 0)
            RaiseError(TErrorKind::File, "the file ends before its palette");
        ReadExactly(File, Palette.data(), Palette.size(), "its palette");
        // The table is filled to all 2^Bits entries. A pixel index past the stored entries then
        // reads grey 0 instead of reaching past the vector.
        PaletteGrey.resize(size_t(1) << Bits, 0);
        for (uint32_t i = 0; i < Entries; ++i) {
            const uint8_t* E = &Palette[i * ColourEntrySize];
            PaletteGrey[i] = GreyLevel(E[2], E[1], E[0]);
        }
    }

    // Rows are padded to whole 32-bit words. At 1 bit, 100 pixels take (100 + 31) / 32 * 4 = 16
    // bytes.
    const size_t RowLength = (size_t(Width) * size_t(Bits) + 31) / 32 * 4;
    // The rows start where the file header says, which need not be right after the palette.
    if (std::fseek(File, long(PixelOffset), SEEK_SET) != 0)
        RaiseError(TErrorKind::File, "the file ends before its pixels");
    std::vector<uint8_t> Row(RowLength);
    std::vector<uint8_t> Grey(static_cast<size_t>(Width));
    for (int64_t Stored = 0; Stored < Height; ++Stored) {
        // Bottom-up files store the last image row first: Stored 0 goes to y = Height - 1.
        const int32_t y = int32_t(TopDown ? Stored : Height - 1 - Stored);
        ReadExactly(File, Row.data(), RowLength, "its last pixel row");
        // The wheel's own layout: a 1-bit row copied whole where it is wanted so.
        if (uint8_t* Target = Bits == 1 ? Sink.BitRow(y) : nullptr) {
            // A palette colour counts as white at grey 128 or above. A set target bit then means
            // white, whichever index the file gives white.
            const bool ZeroWhite = PaletteGrey[0] >= 128, OneWhite = PaletteGrey[1] >= 128;
            const size_t Bytes = (size_t(Width) + 7) / 8;
            // When both colours fall on the same side, the row is uniform whatever its bits.
            if (ZeroWhite == OneWhite)
                std::memset(Target, ZeroWhite ? 0xFF : 0x00, Bytes);
            else
                for (size_t i = 0; i < Bytes; ++i)
                    Target[i] = ZeroWhite ? uint8_t(~Row[i]) : Row[i];
            // The row went straight to the sink's own bits, so it gets no grey conversion.
            continue;
        }
        for (int64_t x = 0; x < Width; ++x) {
            const size_t i = size_t(x);
            switch (Bits) {
                case 1:
                    // Bit 7 of each byte is the leftmost of its eight pixels.
                    Grey[i] = PaletteGrey[(Row[i / 8] >> (7 - i % 8)) & 1];
                    break;
                case 4:
                    // The high nibble holds the left pixel of each byte.
                    Grey[i] = PaletteGrey[(Row[i / 2] >> (i % 2 ? 0 : 4)) & 15];
                    break;
                case 8:
                    Grey[i] = PaletteGrey[Row[i]];
                    break;
                default: {
                    // A 24-bit pixel takes 3 bytes and a 32-bit one 4, stored blue, green, red.
                    // The fourth byte of a 32-bit pixel is not read.
                    const uint8_t* P = &Row[i * size_t(Bits / 8)];
                    Grey[i] = GreyLevel(P[2], P[1], P[0]);
                }
            }
        }
        Sink.GreyRow(y, Grey.data());
    }
}

}  // namespace pulsedisc
