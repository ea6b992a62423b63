// Border-mode flood fill of a 1-bit image where the fill colour is the border
// colour: every 4-connected run of other pixels that a seed reaches becomes the
// fill colour. Filling one seed after another gives the same image as filling
// them all at once, so any number of seeds share one pass.
//
// The pass is a scanline fill that follows a stroke pass band by band while the
// band is in cache: RunBand(b) needs only the rows of bands up to b to be final.
// Work that leads upward into bands already passed waits, and Finish() does it
// in a second sweep from the bottom band up, again a band at a time. Inside a
// band the work goes row by row, so each row is read into the cache once for
// all the runs on it.
#pragma once

#include <cstdint>
#include <vector>

#include "uBitmap.h"

namespace pulsedisc {

class TSpanFill {
public:
    // A run of the row Y - Dir that was just filled, from XL to XR; row Y is to be
    // searched beside it. Dir 0 marks a seed pixel.
    struct TItem {
        int32_t Y, XL, XR, Dir;
    };

    // What the word-wise reading of a row needs to know.
    struct TRowShape {
        int Width = 0;
        size_t Stride = 0;
        int FullWords = 0;      // words lying wholly inside the row's bytes
        int LastWord = 0;       // the word holding the last pixel
        uint64_t LastMask = 0;  // its bits inside the width
        uint64_t Invert = 0;    // all ones when the fill colour is white
    };

    // Works on rows RowBegin to RowEnd - 1 only (the whole bitmap by default);
    // work that leads outside them is kept for TakeOutside(). Bands are counted
    // from row 0, whatever RowBegin is.
    TSpanFill(TBitmap& Bitmap, TColor Fill, int RowsPerBand, int RowBegin = 0, int RowEnd = -1);

    void AddSeed(int X, int Y);
    void AddItems(const std::vector<TItem>& Items);
    // Does the pending work in the rows of bands up to Band, going down.
    void RunBand(int Band);
    // Does all the work left; every row must be final.
    void Finish();
    std::vector<TItem> TakeOutside();

private:
    enum class TSweep { Down, Up, Done };
    void Push(int Y, int XL, int XR, int Dir);
    void Drain();
    void RunRows(std::vector<TItem>& BandItems, int Band);
    void Process(const TItem& Item);
    void PrefetchAhead(int Y, int XL, int XR) const;
    static constexpr int PrefetchRows = 6;
    std::vector<TItem>& Bucket(std::vector<std::vector<TItem>>& Buckets, int Band) {
        return Buckets[size_t(Band - FFirstBand)];
    }

    TBitmap& FBitmap;
    TColor FFill;
    TRowShape FShape;
    int FBandRows;
    int FRowBegin, FRowEnd;
    int FFirstBand, FLastBand;
    TSweep FSweep = TSweep::Down;
    int FBand;                               // the band being worked on
    int FRow = -1;                           // the row being worked on
    std::vector<std::vector<TItem>> FRows;   // work ahead in the band, by row
    std::vector<std::vector<TItem>> FBelow;  // down sweep: work in bands not reached yet
    std::vector<std::vector<TItem>> FAbove;  // work in bands already passed
    std::vector<TItem> FStack;
    std::vector<TItem> FOutside;
};

}  // namespace pulsedisc
