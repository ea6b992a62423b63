#include "uSpanFill.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "uRasterSpans.h"

namespace pulsedisc {

TSpanFill::TSpanFill(TBitmap& Bitmap, TColor Fill, int RowsPerBand, int RowBegin, int RowEnd)
    : FBitmap(Bitmap),
      FFill(Fill),
      FBandRows(RowsPerBand > 0 ? RowsPerBand : 1),
      FRowBegin(std::max(RowBegin, 0)),
      FRowEnd(RowEnd < 0 ? Bitmap.Height() : std::min(RowEnd, Bitmap.Height())) {
    FShape.Width = Bitmap.Width();
    FShape.Stride = Bitmap.Stride();
    FShape.FullWords = int(FShape.Stride / 8);
    FShape.LastWord = std::max(FShape.Width - 1, 0) / 64;
    FShape.LastMask = ~uint64_t(0) << (63 - (std::max(FShape.Width - 1, 0) & 63));
    FShape.Invert = Fill == clWhite ? ~uint64_t(0) : 0;
    FFirstBand = FRowBegin / FBandRows;
    FLastBand = FRowEnd > FRowBegin ? (FRowEnd - 1) / FBandRows : FFirstBand - 1;
    FBand = FFirstBand - 1;
    const size_t Bands = size_t(std::max(FLastBand - FFirstBand + 1, 0));
    FBelow.resize(Bands);
    FAbove.resize(Bands);
    FRows.resize(size_t(FBandRows));
}

void TSpanFill::AddSeed(int X, int Y) {
    if (X < 0 || X >= FBitmap.Width()) return;
    Push(Y, X, X, 0);
}

void TSpanFill::AddItems(const std::vector<TItem>& Items) {
    for (const TItem& Item : Items)
        Push(Item.Y, Item.XL, Item.XR, Item.Dir);
}

std::vector<TSpanFill::TItem> TSpanFill::TakeOutside() {
    std::vector<TItem> Items;
    Items.swap(FOutside);
    return Items;
}

void TSpanFill::Push(int Y, int XL, int XR, int Dir) {
    if (Y < 0 || Y >= FBitmap.Height()) return;
    if (Y < FRowBegin || Y >= FRowEnd) {
        FOutside.push_back({Y, XL, XR, Dir});
        return;
    }
    const int Band = Y / FBandRows;
    const TItem Item{Y, XL, XR, Dir};
    if (FSweep == TSweep::Done) {
        FStack.push_back(Item);
    } else if (Band == FBand) {
        // Rows still ahead in the sweep wait for their turn; rows passed are warm.
        const bool Ahead = FSweep == TSweep::Down ? Y > FRow : Y < FRow;
        if (Ahead)
            FRows[size_t(Y - Band * FBandRows)].push_back(Item);
        else
            FStack.push_back(Item);
    } else if (Band > FBand && FSweep == TSweep::Down) {
        Bucket(FBelow, Band).push_back(Item);
    } else if (Band < FBand) {
        Bucket(FAbove, Band).push_back(Item);
    } else {
        FStack.push_back(Item);  // below, on the way up: rare, done at once
    }
}

void TSpanFill::RunRows(std::vector<TItem>& BandItems, int Band) {
    FBand = Band;
    const int Y0 = Band * FBandRows;
    for (const TItem& Item : BandItems)
        FRows[size_t(Item.Y - Y0)].push_back(Item);
    std::vector<TItem>().swap(BandItems);
    const int First = std::max(Y0, FRowBegin), Last = std::min(Y0 + FBandRows, FRowEnd) - 1;
    const bool Down = FSweep == TSweep::Down;
    for (int y = Down ? First : Last; Down ? y <= Last : y >= First; y += Down ? 1 : -1) {
        FRow = y;
        std::vector<TItem>& Items = FRows[size_t(y - Y0)];
        FStack.insert(FStack.end(), Items.rbegin(), Items.rend());
        Items.clear();
        Drain();
    }
}

void TSpanFill::Drain() {
    while (!FStack.empty()) {
        const TItem Item = FStack.back();
        FStack.pop_back();
        Process(Item);
    }
}

void TSpanFill::RunBand(int Band) {
    if (FSweep != TSweep::Down) return;
    Band = std::min(Band, FLastBand);
    for (int b = FBand + 1; b <= Band; ++b)
        RunRows(Bucket(FBelow, b), b);
}

void TSpanFill::Finish() {
    RunBand(FLastBand);
    FSweep = TSweep::Up;
    for (int b = FLastBand; b >= FFirstBand; --b) {
        std::vector<TItem>& Items = Bucket(FAbove, b);
        if (!Items.empty()) RunRows(Items, b);
    }
    FSweep = TSweep::Done;
    Drain();
}

// The fill is likely to go on this way: have the row a few rows ahead in the
// cache by the time the sweep gets there. On the way up the rows were last
// touched long before, and without this every run waits for memory.
void TSpanFill::PrefetchAhead(int Y, int XL, int XR) const {
#if defined(__GNUC__) || defined(__clang__)
    if (Y < FRowBegin || Y >= FRowEnd) return;
    const uint8_t* Row = FBitmap.Row(Y);
    __builtin_prefetch(Row + (XL >> 3), 0, 3);
    __builtin_prefetch(Row + (XR >> 3), 0, 3);
#else
    (void)Y, (void)XL, (void)XR;
#endif
}

namespace {

// One row as 64-pixel words in which a 1 bit marks a pixel that may be filled
// (leftmost pixel in the top bit); pixels past the width read as 0.
class TOpenRow {
public:
    TOpenRow(const uint8_t* Row, const TSpanFill::TRowShape& Shape) : FRow(Row), FShape(Shape) {}

    uint64_t Word(int K) const {
        uint64_t W = 0;
        if (K < FShape.FullWords) {
            std::memcpy(&W, FRow + size_t(K) * 8, 8);
            if constexpr (std::endian::native == std::endian::little) W = ByteSwap64(W);
        } else {
            for (size_t i = size_t(K) * 8, n = 0; i < FShape.Stride; ++i, ++n)
                W |= uint64_t(FRow[i]) << (56 - 8 * n);
        }
        W ^= FShape.Invert;
        return K == FShape.LastWord ? W & FShape.LastMask : W;
    }
    bool IsOpen(int X) const { return (Word(X >> 6) << (X & 63)) >> 63; }
    // The first open pixel in [X, Last], or Last + 1.
    int FirstOpen(int X, int Last) const {
        int K = X >> 6;
        const int LastK = Last >> 6;
        uint64_t W = Word(K) & (~uint64_t(0) >> (X & 63));
        while (!W) {
            if (K >= LastK) return Last + 1;
            W = Word(++K);
        }
        return std::min(K * 64 + std::countl_zero(W), Last + 1);
    }
    // The last pixel of the open run through the open pixel X.
    int RunEnd(int X) const {
        int K = X >> 6;
        uint64_t W = ~Word(K) & (~uint64_t(0) >> (X & 63));
        while (!W) {
            if (K == FShape.LastWord) return FShape.Width - 1;
            W = ~Word(++K);
        }
        return std::min(K * 64 + std::countl_zero(W), FShape.Width) - 1;
    }
    // The first pixel of the open run through the open pixel X.
    int RunStart(int X) const {
        int K = X >> 6;
        uint64_t W = ~Word(K) & (~uint64_t(0) << (63 - (X & 63)));
        while (!W) {
            if (K == 0) return 0;
            W = ~Word(--K);
        }
        return K * 64 + 64 - std::countr_zero(W);
    }

private:
    const uint8_t* FRow;
    const TSpanFill::TRowShape& FShape;
};

}  // namespace

void TSpanFill::Process(const TItem& Item) {
    uint8_t* Row = FBitmap.Row(Item.Y);
    const TOpenRow Open(Row, FShape);
    const size_t Stride = FShape.Stride;

    if (Item.Dir == 0) {
        if (!Open.IsOpen(Item.XL)) return;  // on the border
        const int L = Open.RunStart(Item.XL), E = Open.RunEnd(Item.XL);
        PaintRun(Row, Stride, L, E, FFill);
        Push(Item.Y - 1, L, E, -1);
        Push(Item.Y + 1, L, E, +1);
        return;
    }
    const int Dir = Item.Dir;
    int L = Open.FirstOpen(Item.XL, Item.XR);
    if (L > Item.XR) return;
    // Where the run reaches past the one it came from, the row behind may open
    // again; mostly it holds only the slanted border there, seen at once while
    // that row is still in the cache.
    const int Back = Item.Y - Dir;
    auto LeakBack = [&](int XL, int XR) {
        if (Back < 0 || Back >= FBitmap.Height()) return;
        if (Back >= FRowBegin && Back < FRowEnd &&
            TOpenRow(FBitmap.Row(Back), FShape).FirstOpen(XL, XR) > XR)
            return;
        Push(Back, XL, XR, -Dir);
    };
    if (L == Item.XL) {
        L = Open.RunStart(Item.XL);
        if (L < Item.XL) LeakBack(L, Item.XL - 1);
    }
    for (;;) {
        const int E = Open.RunEnd(L);
        PaintRun(Row, Stride, L, E, FFill);
        PrefetchAhead(Item.Y + PrefetchRows * Dir, L, E);
        Push(Item.Y + Dir, L, E, Dir);
        if (E > Item.XR) {
            LeakBack(Item.XR + 1, E);
            return;
        }
        if (E + 2 > Item.XR) return;
        L = Open.FirstOpen(E + 2, Item.XR);  // E + 1 has the fill colour
        if (L > Item.XR) return;
    }
}

}  // namespace pulsedisc
