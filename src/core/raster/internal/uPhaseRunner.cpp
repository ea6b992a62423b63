#include "uPhaseRunner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "uSpanFill.h"

namespace pulsedisc {

namespace {

// Below this many pixels (about 2048 x 2048) a second thread saves a
// millisecond at best and, on a busy machine, may wait longer for a core.
constexpr long long ThreadMinPixels = 1LL << 22;

void StrokeBand(TBitmap& Bitmap, const std::vector<TStrokeOp>& Strokes, int Band) {
    const int Y0 = Band * BandRows;
    const int Y1 = std::min(Y0 + BandRows, Bitmap.Height()) - 1;
    for (const TStrokeOp& Op : Strokes) {
        if (StrokeYMin(Op) > Y1 || StrokeYMax(Op) < Y0) continue;
        RunStroke(Op, Bitmap, Y0, Y1);
    }
}

// A thread that cannot be had leaves an empty handle; the caller then does
// the work itself.
template <typename F>
std::jthread StartThread(F&& Work) {
    try {
        return std::jthread(std::forward<F>(Work));
    } catch (const std::system_error&) {
        return {};
    }
}

bool UseThreads(const TBitmap& Bitmap) {
    return std::thread::hardware_concurrency() > 1 &&
           (long long)Bitmap.Width() * Bitmap.Height() >= ThreadMinPixels;
}

}  // namespace

void RunPhase(TBitmap& Bitmap, const TPhase& Phase) {
    if (Bitmap.IsEmpty()) return;
    const int Bands = (Bitmap.Height() + BandRows - 1) / BandRows;
    const bool Parallel = UseThreads(Bitmap);

    if (Phase.Seeds.empty()) {
        if (Phase.Strokes.empty()) return;
        if (!Parallel) {
            for (int b = 0; b < Bands; ++b)
                StrokeBand(Bitmap, Phase.Strokes, b);
            return;
        }
        // Bands are independent: both threads take the next free one.
        std::atomic<int> Next{0};
        auto Work = [&] {
            for (int b; (b = Next.fetch_add(1)) < Bands;)
                StrokeBand(Bitmap, Phase.Strokes, b);
        };
        std::jthread Helper = StartThread(Work);
        Work();  // takes every band left if the helper could not start
        return;
    }

    if (!Parallel || Phase.Strokes.empty()) {
        TSpanFill Fill(Bitmap, Phase.FillColor, BandRows);
        for (const TSeed& Seed : Phase.Seeds)
            Fill.AddSeed(Seed.X, Seed.Y);
        for (int b = 0; b < Bands; ++b) {
            StrokeBand(Bitmap, Phase.Strokes, b);
            Fill.RunBand(b);
        }
        Fill.Finish();
        return;
    }
    // Each thread strokes and fills its own half of the rows, the fill right
    // behind the strokes while the band is still in cache. A fill never reads a
    // row other than the one it paints, so the halves do not meet; what a fill
    // would carry across into the other half is finished once both are done.
    const int Middle = (Bands + 1) / 2 * BandRows;
    auto Half = [&](int RowBegin, int RowEnd) {
        TSpanFill Fill(Bitmap, Phase.FillColor, BandRows, RowBegin, RowEnd);
        for (const TSeed& Seed : Phase.Seeds)
            if (Seed.Y >= RowBegin && Seed.Y < RowEnd) Fill.AddSeed(Seed.X, Seed.Y);
        for (int b = RowBegin / BandRows; b * BandRows < RowEnd; ++b) {
            StrokeBand(Bitmap, Phase.Strokes, b);
            Fill.RunBand(b);
        }
        Fill.Finish();
        return Fill.TakeOutside();
    };
    std::vector<TSpanFill::TItem> Upper, Lower;
    std::exception_ptr HelperError;
    {
        bool HelperRan = false;
        std::jthread Helper = StartThread([&] {
            HelperRan = true;
            try {
                Lower = Half(Middle, Bitmap.Height());
            } catch (...) {
                HelperError = std::current_exception();
            }
        });
        Upper = Half(0, Middle);
        if (Helper.joinable()) Helper.join();
        if (!HelperRan) Lower = Half(Middle, Bitmap.Height());
    }
    if (HelperError) std::rethrow_exception(HelperError);
    TSpanFill Rest(Bitmap, Phase.FillColor, BandRows);
    Rest.AddItems(Upper);
    Rest.AddItems(Lower);
    Rest.Finish();
}

}  // namespace pulsedisc
