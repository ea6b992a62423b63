/*
 * Implements a scanline flood fill that works through the bitmap in bands of rows. It paints
 * pixels of the colour opposite the fill, and any other pixel stops a run. Seeds from AddSeed wait
 * in their band's bucket. RunBand advances band by band up to the one asked for, and for each band
 * it moves the bucket onto a work stack and processes spans until the stack is empty. Push sends a
 * span in a later band to that band's bucket and handles any other span at once. RunAll finishes
 * every band.
 */
#include "uFloodFill.h"

#include "uRasterSpans.h"

namespace pulsedisc {

TSpanFill::TSpanFill(TBitmap& Bitmap, TColor Fill, int BandRows)
    : FBitmap(Bitmap),
      FFill(Fill),
      FOpen(Fill == clWhite ? clBlack : clWhite),
      FBandRows(BandRows > 0 ? BandRows : 1) {
    // There is one bucket per band, rounded up: 1000 rows in bands of 64 make 16 buckets.
    FBuckets.resize(size_t((Bitmap.Height() + FBandRows - 1) / FBandRows));
}

void TSpanFill::AddSeed(int X, int Y) {
    if (X < 0 || Y < 0 || X >= FBitmap.Width() || Y >= FBitmap.Height()) return;
    // Seeds outside the bitmap are ignored. A seed is not filled until RunBand reaches its band.
    FBuckets[size_t(Y / FBandRows)].push_back({Y, X, X, 0});
}

void TSpanFill::Push(int Y, int XL, int XR, int Dir) {
    if (Y < 0 || Y >= FBitmap.Height()) return;
    const int Band = Y / FBandRows;
    // Spans in the current or an earlier band go on the stack, so rows of a band already run can
    // still change while later bands run.
    if (Band > FBand)
        FBuckets[size_t(Band)].push_back({Y, XL, XR, Dir});
    else
        FStack.push_back({Y, XL, XR, Dir});
}

void TSpanFill::RunBand(int Band) {
    if (Band >= BandCount()) Band = BandCount() - 1;
    for (int b = FBand + 1; b <= Band; ++b) {
        FBand = b;
        std::vector<TItem>& Bucket = FBuckets[size_t(b)];
        // The items are reversed onto the stack so they pop in the order they were added, and the
        // swap frees the bucket's memory.
        FStack.insert(FStack.end(), Bucket.rbegin(), Bucket.rend());
        std::vector<TItem>().swap(Bucket);
        while (!FStack.empty()) {
            const TItem Item = FStack.back();
            FStack.pop_back();
            Process(Item);
        }
    }
}

void TSpanFill::RunAll() { RunBand(BandCount() - 1); }

void TSpanFill::Process(const TItem& Item) {
    uint8_t* Row = FBitmap.Row(Item.Y);
    const int Width = FBitmap.Width();
    const TRowWords Words(Row, FBitmap.Stride(), Width);
    // First pixel of the fill colour at or after X, or Width.
    auto RunEnd = [&](int X) { return Words.FindNot(X, Width, FOpen) - 1; };
    auto RunStart = [&](int X) { return Words.FindNotBack(X, 0, FOpen) + 1; };

    if (Item.Dir == 0) {
        // A seed on a pixel that is not open fills nothing.
        if (Words.FindNot(Item.XL, Item.XL + 1, FOpen) == Item.XL) return;  // on the border
        const int L = RunStart(Item.XL), E = RunEnd(Item.XL);
        PaintSpan(Row, L, E, FFill);
        Push(Item.Y - 1, L, E, -1);
        Push(Item.Y + 1, L, E, +1);
        return;
    }
    const int Dir = Item.Dir;
    // The span came from row Y - Dir, which was painted from XL to XR. The fill resumes at the
    // first pixel in that range that is not yet the fill colour.
    int L = Words.FindNot(Item.XL, Item.XR + 1, FFill);
    if (L > Item.XR) return;
    if (L == Item.XL) {
        L = RunStart(Item.XL);
        // The run reaches left past the one above: that part may lead back up.
        if (L < Item.XL) Push(Item.Y - Dir, L, Item.XL - 1, -Dir);
    }
    for (;;) {
        const int E = RunEnd(L);
        PaintSpan(Row, L, E, FFill);
        Push(Item.Y + Dir, L, E, Dir);
        if (E > Item.XR) {
            // Example: parent span 10 to 20 and a run of 7 to 25 below it. Rows 7 to 9 were
            // already pushed back, and here 21 to 25 are pushed back too.
            Push(Item.Y - Dir, Item.XR + 1, E, -Dir);
            return;
        }
        L = Words.FindNot(E + 1, Item.XR + 1, FFill);
        if (L > Item.XR) return;
    }
}

}  // namespace pulsedisc
