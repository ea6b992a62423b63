// The readers behind ReadImageFile and ReadScanFile, one for each format. Each
// takes the open file positioned at its start, hands what it reads to a sink
// (a drawn wheel's bitmap, or a scan's grey levels) and reports a fault by
// throwing TError (TErrorKind::File) with the reason alone; the callers add
// the file's name.
#pragma once

#include <cstdint>
#include <cstdio>

#include "uBitmap.h"
#include "uImageRead.h"

namespace pulsedisc {

// Where a reader puts the rows it reads. One parser for each format serves
// both kinds of image.
class TImageSink {
public:
    virtual ~TImageSink() = default;
    // The image's size, once it is known and before any row: refused here
    // (by throwing) when the sink will not hold it.
    virtual void Start(int64_t Width, int64_t Height) = 0;
    // The file's own resolution, in pixels per metre, when it gives one.
    virtual void Resolution(double XPerMetre, double YPerMetre) = 0;
    // Row y's grey levels, Width of them: 0.299 R + 0.587 G + 0.114 B rounded.
    virtual void GreyRow(int32_t y, const uint8_t* Grey) = 0;
    // Row y to be filled as a bitmap's (0 black, 1 white, the leftmost pixel
    // in a byte's top bit) when the sink takes 1-bit rows straight; nullptr
    // when every row must come as grey levels.
    virtual uint8_t* BitRow(int32_t /*y*/) { return nullptr; }
};

// The image in File, a BMP or a PNG as its first bytes say, into Sink.
void ReadImageStream(std::FILE* File, TImageSink& Sink);
// What ReadImageFile reads once the file is open (and the fuzz targets from memory).
TBitmap ReadImageStream(std::FILE* File, const TImageSizeCheck& SizeCheck);
// What ReadScanFile reads once the file is open.
TScanImage ReadScanStream(std::FILE* File);

void ReadBmp(std::FILE* File, TImageSink& Sink);
void ReadPng(std::FILE* File, TImageSink& Sink);

// Refuses a size that is not a wheel's (0, negative, or above MaxImageSide),
// then asks SizeCheck.
void CheckImageSize(int64_t Width, int64_t Height, const TImageSizeCheck& SizeCheck);

// A colour's grey level, rounded: at least 128 exactly when the colour is at
// least half of full white.
inline uint8_t GreyLevel(unsigned Red, unsigned Green, unsigned Blue) {
    // 0.299, 0.587, 0.114 in thousandths, rounded half up.
    return uint8_t((299 * Red + 587 * Green + 114 * Blue + 500) / 1000);
}

}  // namespace pulsedisc
