#include "uBandRunner.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "uFloodFill.h"

namespace pulsedisc {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr long long ThreadMinPixels = 1LL << 20;

void StrokeBand(TBitmap& Bitmap, const std::vector<TStrokeOp>& Strokes, int Band) {
    const int Y0 = Band * BandRows;
    const int Y1 = std::min(Y0 + BandRows, Bitmap.Height()) - 1;
    for (const TStrokeOp& Op : Strokes) {
        if (StrokeYMin(Op) > Y1 || StrokeYMax(Op) < Y0) continue;
        RunStroke(Op, Bitmap, Y0, Y1);
    }
}

bool UseThreads(const TBitmap& Bitmap, TThreads Threads) {
    return Threads == TThreads::Auto && std::thread::hardware_concurrency() > 1 &&
           (long long)Bitmap.Width() * Bitmap.Height() >= ThreadMinPixels;
}

}  // namespace

void RunPhase(TBitmap& Bitmap, const TPhase& Phase, TThreads Threads) {
    if (Bitmap.IsEmpty()) return;
    const int Bands = (Bitmap.Height() + BandRows - 1) / BandRows;
    const bool Parallel = UseThreads(Bitmap, Threads);

    if (Phase.Seeds.empty()) {
        if (Phase.Strokes.empty()) return;
        if (!Parallel) {
            for (int b = 0; b < Bands; ++b) StrokeBand(Bitmap, Phase.Strokes, b);
            return;
        }
        // Bands are independent: both threads take the next free one.
        std::atomic<int> Next{0};
        auto Work = [&] {
            for (int b; (b = Next.fetch_add(1)) < Bands;) StrokeBand(Bitmap, Phase.Strokes, b);
        };
        std::jthread Helper(Work);
        Work();
        Helper.join();
        return;
    }

    TSpanFill Fill(Bitmap, Phase.FillColor, BandRows);
    for (const TSeed& Seed : Phase.Seeds) Fill.AddSeed(Seed.X, Seed.Y);
    if (!Parallel || Phase.Strokes.empty()) {
        for (int b = 0; b < Bands; ++b) {
            StrokeBand(Bitmap, Phase.Strokes, b);
            Fill.RunBand(b);
        }
        return;
    }
    // The helper paints strokes band after band; the fill follows one band behind
    // the published progress, on rows the helper no longer touches.
    std::atomic<int> Stroked{0};
    std::jthread Helper([&] {
        for (int b = 0; b < Bands; ++b) {
            StrokeBand(Bitmap, Phase.Strokes, b);
            Stroked.store(b + 1, std::memory_order_release);
            Stroked.notify_one();
        }
    });
    for (int b = 0; b < Bands; ++b) {
        for (int Done; (Done = Stroked.load(std::memory_order_acquire)) <= b;) Stroked.wait(Done);
        Fill.RunBand(b);
    }
    Helper.join();
}

}  // namespace pulsedisc
