// The check of a scanned wheel: a printed, photo-plotted or cut wheel laid
// on a scanner, read back against its design.
//
// The scan is made black and white at Otsu's threshold (or one given), its
// wheel found by the outer ring (uScanRegistration.h), and laid back onto
// the design's full-size image, scaled from the design's outer diameter (or
// from the scanner's resolution, given or in the file). The whole wheel is
// read there by the drawing's check with a scan's tolerances, once to find
// the turn every track shares, and again turned back by it.
#pragma once

#include <cstdint>
#include <optional>

#include "uBitmap.h"
#include "uGreyImage.h"
#include "uScanRegistration.h"
#include "uWheelCheck.h"

namespace pulsedisc {

// The resolutions a scan is said to have, and the thresholds given.
constexpr double MinScanDpi = 10.0;
constexpr double MaxScanDpi = 100000.0;
constexpr int32_t MaxThreshold = 255;

struct TScanOptions {
    std::optional<int32_t> Threshold;  // 0 to 255; none: Otsu's
    double GivenDpi = 0.0;             // the scanner's resolution; 0: not given
    double FileDpi = 0.0;              // the file's own; 0: it gives none
    TCheckOptions Check;               // the printer, the style; Source is set to Scan
};

struct TScanCheck {
    TBitmap Image;        // the scan laid onto the design's full-size image, as read
    TCheckReport Report;  // with its Scan registration
};

// Checks Scan against a validated Design. Throws TError (TErrorKind::File)
// when no wheel is found in it: "no wheel's outer ring is found in the scan
// ...".
TScanCheck CheckScan(const TGreyImage& Scan, const TWheelDesign& Design,
                     const TScanOptions& Options);

// Whether an image of Width x Height pixels, read with these options, is
// checked as a scan: any image not of the design's full size, or any with a
// scanner's resolution or a threshold given.
bool IsScan(int32_t Width, int32_t Height, const TWheelDesign& Design, double GivenDpi,
            std::optional<int32_t> Threshold);

}  // namespace pulsedisc
