// Windows BMP files, uncompressed, with a 40-byte information header and rows
// stored bottom row first in whole 32-bit words:
//   - the wheel: 1 bit per pixel, colour 0 black and colour 1 white, written
//     straight from a TBitmap, whose rows are laid out just so;
//   - small pictures (the wheel-type thumbnails): 8 bits per pixel, a palette.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "uBitmap.h"
#include "uReplaceFile.h"
#include "uRowsFinal.h"

namespace pulsedisc {

constexpr uint32_t BmpHeaderSize = 62;  // file header 14 + information header 40 + 2 colours

// Bytes in one stored row of a 1-bit image: ((Width + 31) div 32) * 4.
uint32_t BmpRowLength(int Width);
// 62 + BmpRowLength(Width) * Height.
uint64_t BmpFileSize(int Width, int Height);

// The 62 bytes that precede the pixel rows of a 1-bit image.
std::array<uint8_t, BmpHeaderSize> BmpHeader(int Width, int Height);

// The whole file of the image into File; an image too large for the format's
// 32-bit sizes fails it with EFBIG. Final, when given, tells which rows of an
// image still being drawn are final: each is written once it is, bottom row
// first as the file stores them, and a drawing that gave up fails File.
void WriteBmp(TOutputFile& File, const TBitmap& Bitmap, const TRowsFinal* Final = nullptr);

// Writes the image to Path through ReplaceFile: whole or not at all. Throws
// TError (TErrorKind::File) naming the file and the reason.
void WriteBmpFile(const TBitmap& Bitmap, const std::filesystem::path& Path);

struct TBmpColour {
    uint8_t Red = 0, Green = 0, Blue = 0;
};

// A whole 8-bit BMP file in memory: Pixels holds Width x Height palette indices,
// top row first; the palette has at most 256 colours.
std::vector<uint8_t> EncodeBmp8(std::span<const uint8_t> Pixels, int Width, int Height,
                                std::span<const TBmpColour> Palette);

}  // namespace pulsedisc
