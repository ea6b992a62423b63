// Where a scanned wheel lies in its scan: its centre and outer radius from
// the outer ring, a least-squares circle fitted to points on the ring's edge
// (fitted again without the points furthest off it: dust, a nick, a scrap of
// tape), and the scan laid back onto the design's full-size image, turned
// and scaled, in black and white.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "uBitmap.h"
#include "uGreyImage.h"

namespace pulsedisc {

// Where the scan's scale came from.
enum class TScaleSource {
    OuterRing,  // the outer ring found, taken as the design's outer diameter
    GivenDpi,   // the scanner's resolution, given
    FileDpi,    // the resolution the file gives
};

// Why the outer ring found is not trusted.
enum class TRingDoubt {
    None,
    FewPoints,   // found on few of the rays cast round it
    PartCircle,  // its points leave a wide arc of it without any
};

struct TScanRegistration {
    // The wheel's centre in the scan, pixels from its top left corner (the
    // corner itself, not the first pixel's middle), and its outer ring's radius.
    double CentreX = 0.0, CentreY = 0.0;
    double RadiusPixels = 0.0;
    int32_t EdgePoints = 0;  // points on the ring the circle was fitted to
    TRingDoubt RingDoubt = TRingDoubt::None;
    double RingGap = 0.0;  // the widest arc of the ring without points, degrees
    double Aspect = 1.0;   // the ring's height over its width, read as round
    TScaleSource ScaleFrom = TScaleSource::OuterRing;
    double Dpi = 0.0;  // the scan's pixels per inch, as used
    double MicrometresPerPixel = 0.0;
    // The ring found against the design's outer radius at Dpi: 1 when the
    // scale came from the ring itself.
    double RadiusShare = 1.0;
    // A resolution the file gives that the ring found does not bear out (a
    // program's 72 dpi left in the file): not used; 0 for none.
    double IgnoredFileDpi = 0.0;
    // How far the wheel lies turned in the scan, degrees counter-clockwise,
    // signed: -180 to 180; when Mirrored, the mirrored wheel's.
    double Rotation = 0.0;
    bool Mirrored = false;  // the scan shows the wheel mirrored, and was read mirrored back
    int32_t Threshold = 127;    // grey levels up to it are dark, above it light
    bool OtsuThreshold = true;  // found by Otsu's method; false: given
};

// The outer ring of a wheel whose filled pixels are dark (Filled true: above
// Threshold otherwise) in Scan: centre and radius in the scan's pixels, or
// none when no ring can be found. Nothing is known beforehand of where it lies.
struct TRingFound {
    double CentreX = 0.0, CentreY = 0.0, Radius = 0.0;
    double Aspect = 1.0;  // its height over its width: Radius is their geometric mean
    int32_t Points = 0;
    TRingDoubt Doubt = TRingDoubt::None;
    double Gap = 0.0;  // the widest arc without points, degrees
};

std::optional<TRingFound> FindScanRing(const TGreyImage& Scan, int32_t Threshold, bool DarkFilled);

// How the scan maps onto the full-size image: a pixel of the image Offset
// (x right, y down) from the image's centre is read in the scan at the
// wheel's centre plus Scale times Offset (its x reversed when Mirrored)
// turned Rotation degrees counter-clockwise.
struct TScanPlacement {
    double ImageCentre = 0.0;  // the image's centre, from its top left corner
    double ScanCentreX = 0.0, ScanCentreY = 0.0;
    double Scale = 1.0;     // scan pixels per image pixel
    double Rotation = 0.0;  // degrees
    // The scan's scale down over its scale across: a scanner's (or a
    // printer's) pixels not quite square. Scale is the two's geometric mean.
    double Aspect = 1.0;
    // The image's x reversed before it is turned: the wheel as seen from its
    // back, as a film laid printed side up is scanned.
    bool Mirrored = false;
};

// A scan smoothed over 3 x 3 pixels, each the sum of the nine (0 to 9 x 255),
// so that a lone speck of noise stays out of what is resampled from it.
// Made once for every resampling.
class TSmoothedScan {
public:
    explicit TSmoothedScan(const TGreyImage& Scan);
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    const uint16_t* Row(int32_t y) const { return &FSums[size_t(y) * size_t(FWidth)]; }

private:
    int32_t FWidth = 0, FHeight = 0;
    std::vector<uint16_t> FSums;
};

// The smoothed scan resampled onto a Side x Side bitmap as placed, white
// above Threshold; outside the scan is Outside (the paper's grey).
TBitmap ResampleScan(const TSmoothedScan& Scan, int32_t Side, const TScanPlacement& Placement,
                     int32_t Threshold, uint8_t Outside);

}  // namespace pulsedisc
