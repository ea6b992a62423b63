// Writing a TBitmap as an uncompressed 1-bit Windows BMP file with a 40-byte
// information header, colour 0 black and colour 1 white, rows bottom-up.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "uBitmap.h"

namespace pulsedisc {

constexpr uint32_t BmpHeaderSize = 62;  // file header 14 + information header 40 + 2 colours

// Bytes in one stored row: ((Width + 31) div 32) * 4.
uint32_t BmpRowLength(int Width);
// 62 + BmpRowLength(Width) * Height.
uint64_t BmpFileSize(int Width, int Height);

// The 62 bytes that precede the pixel rows.
std::array<uint8_t, BmpHeaderSize> BmpHeader(int Width, int Height);

// A file that could not be written; what() names the file and the system's reason.
class TFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the image to Path. The file is written under a temporary name in the
// same folder and renamed over Path only when complete, so a failure leaves an
// existing file of that name as it was. Throws TFileError.
void WriteBmpFile(const TBitmap& Bitmap, const std::filesystem::path& Path);

}  // namespace pulsedisc
