// Otsu's threshold: the grey level that parts an image's histogram into two
// classes, dark and light, with the greatest variance between them. A scan
// of a black and white wheel has two peaks, ink and paper (or film and light);
// the level lies between them wherever the scanner put them.
#pragma once

#include <array>
#include <cstdint>

#include "uGreyImage.h"

namespace pulsedisc {

using TGreyHistogram = std::array<uint64_t, 256>;

// The count of pixels at each grey level; of an image of many millions of
// pixels, of a quarter of them evenly spread.
TGreyHistogram GreyHistogram(const TGreyImage& Image);

// The level T: grey levels up to T are dark, above it light. 127 for an image
// of one grey level alone (nothing to part).
int OtsuThreshold(const TGreyHistogram& Histogram);

}  // namespace pulsedisc
