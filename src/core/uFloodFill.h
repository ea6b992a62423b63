// Border-mode flood fill of a 1-bit image where the fill colour is the border
// colour: every 4-connected run of other pixels that a seed reaches becomes the
// fill colour. Filling one seed after another gives the same image as filling
// them all at once, so any number of seeds share one pass.
//
// The pass is a scanline fill whose pending runs wait in a bucket per band of
// rows, so it can follow a stroke pass band by band: RunBand(b) needs only the
// rows of bands 0 to b to be final.
#pragma once

#include <cstdint>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc {

class TSpanFill {
public:
    TSpanFill(TBitmap& Bitmap, TColor Fill, int BandRows);

    void AddSeed(int X, int Y);
    // Does all pending work in rows of bands 0 to Band; work found below waits.
    void RunBand(int Band);
    void RunAll();
    int BandCount() const { return int(FBuckets.size()); }

private:
    // A run of the row Y - Dir that was just filled, from XL to XR; row Y is to be
    // searched beneath it. Dir 0 marks a seed pixel.
    struct TItem {
        int32_t Y, XL, XR, Dir;
    };
    void Push(int Y, int XL, int XR, int Dir);
    void Process(const TItem& Item);

    TBitmap& FBitmap;
    TColor FFill;
    TColor FOpen;  // the colour of the pixels that may be filled
    int FBandRows;
    int FBand = -1;  // bands up to this one may be worked on
    std::vector<std::vector<TItem>> FBuckets;
    std::vector<TItem> FStack;
};

}  // namespace pulsedisc
