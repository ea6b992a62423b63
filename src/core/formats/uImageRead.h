// Reading a wheel image back from a file, for the wheel check: a BMP or a PNG,
// told apart by their first bytes, made black and white as it is read.
//
// The image becomes a TBitmap, one bit a pixel, and nothing larger is held at
// any time but a row or two: a 28800-pixel wheel is read in its 104 MB alone.
// A pixel of any colour is white when its grey level (0.299 R + 0.587 G +
// 0.114 B) is at least half of full white, black otherwise; a transparent PNG
// pixel is laid on white first.
//
// Read:  BMP  uncompressed, 1, 4, 8 (with a palette), 24 or 32 bits a pixel,
//             rows stored bottom up or top down, information header of 40,
//             108 or 124 bytes (Windows 3 to 5); 32 bits also with the usual
//             BGRA bit fields.
//        PNG  every colour type and depth; interlaced images at 1 bit of grey
//             at any size, others up to 16384 x 16384 pixels.
// Refused with a message naming the file and the reason: anything else
// (compressed BMPs, OS/2 headers), a file that ends early, and an image of
// more than MaxImageSide pixels a side.
//
// A scan of a made wheel is read the same way, by the same parsers, but kept
// in grey levels (ReadScanFile), with the file's own resolution when it gives
// one (PNG pHYs in pixels per metre, a BMP's pixels per metre).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "uBitmap.h"
#include "uGreyImage.h"

namespace pulsedisc {

// Called with the image's size once it is known, before any pixel is read; it
// may throw to stop the reading (an image of the wrong size).
using TImageSizeCheck = std::function<void(int Width, int Height)>;

// The image in Path. Throws TError (TErrorKind::File) naming Path and the
// reason ("Cannot read wheel.png: not a BMP or PNG image"), TError
// (TErrorKind::Memory) when the memory cannot be had, and whatever SizeCheck throws.
TBitmap ReadImageFile(const std::filesystem::path& Path, const TImageSizeCheck& SizeCheck = {});

// A scan is held whole in grey levels, a byte a pixel: at most this many
// pixels a side, and this many in all (a 5-inch wheel at 4800 dpi).
constexpr int32_t MaxScanSide = 30000;
constexpr int64_t MaxScanPixels = int64_t(600) * 1000 * 1000;

struct TScanImage {
    TGreyImage Grey;
    // The file's own resolution in dots per inch, across and down; 0 when it
    // gives none.
    double DpiX = 0.0, DpiY = 0.0;
};

// The scan in Path, in grey levels. Throws TError (TErrorKind::File) naming
// Path and the reason, also for an image above MaxScanSide or MaxScanPixels,
// and TError (TErrorKind::Memory) when the memory cannot be had.
TScanImage ReadScanFile(const std::filesystem::path& Path);

// The message of a file that cannot be read: "Cannot read PATH: REASON".
std::string ReadErrorText(const std::filesystem::path& Path, const std::string& Reason);

}  // namespace pulsedisc
