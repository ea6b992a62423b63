// The readers behind ReadImageFile, one for each format. Each takes the open
// file positioned at its start and reports a fault by throwing TError
// (TErrorKind::File) with the reason alone; ReadImageFile adds the file's name.
#pragma once

#include <cstdio>

#include "uBitmap.h"
#include "uImageRead.h"

namespace pulsedisc {

// The image in File, a BMP or a PNG as its first bytes say; what ReadImageFile
// reads once the file is open (and the fuzz targets from memory).
TBitmap ReadImageStream(std::FILE* File, const TImageSizeCheck& SizeCheck);

TBitmap ReadBmp(std::FILE* File, const TImageSizeCheck& SizeCheck);
TBitmap ReadPng(std::FILE* File, const TImageSizeCheck& SizeCheck);

// Refuses a size that is not a wheel's (0, negative, or above MaxImageSide),
// then asks SizeCheck.
void CheckImageSize(int64_t Width, int64_t Height, const TImageSizeCheck& SizeCheck);

// White (1) when a colour's grey level is at least half of full white.
inline int WhiteBit(unsigned Red, unsigned Green, unsigned Blue) {
    // 0.299, 0.587, 0.114 in thousandths: grey x 1000 >= 127.5 x 1000.
    return 299 * Red + 587 * Green + 114 * Blue >= 127500 ? 1 : 0;
}

}  // namespace pulsedisc
