/*
 * Runs a drawing over a bitmap's rows in bands of BandRows: each band goes to Paint and then to
 * the follow-up's Then. One or two threads share an atomic counter and each claims the next
 * unclaimed band, counted from the top or from the bottom as After.Order says. The first exception
 * stops further claims and is rethrown only after the helper thread has joined. PaintRowSpan clips
 * one horizontal run to the bitmap before painting it.
 */
#include "uRowBands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "uPhaseRunner.h"
#include "uRasterSpans.h"

namespace pulsedisc {

namespace {

// As the canvas: below about 2048 x 2048 pixels a second thread gains nothing.
constexpr long long ThreadMinPixels = 1LL << 22;

}  // namespace

void PaintInBands(TBitmap& Bitmap, const TBandPaint& Paint, const TBandFollowUp& After) {
    const int Height = Bitmap.Height();
    if (Bitmap.IsEmpty()) return;
    // Rounded up so that a partial last band is painted: 130 rows in bands of 64 give 3 bands, the
    // last being rows 128 to 129.
    const int Bands = (Height + BandRows - 1) / BandRows;
    std::atomic<int> Next{0};
    std::exception_ptr Error;
    std::mutex ErrorLock;
    auto Work = [&] {
        for (int n; (n = Next.fetch_add(1)) < Bands;) {
            // Bottom-up, claim 0 is the last band, so the rows come out in the order the reader
            // takes them.
            const int b = After.Order == TRowOrder::TopDown ? n : Bands - 1 - n;
            const int RowBegin = b * BandRows, RowEnd = std::min(Height, (b + 1) * BandRows);
            try {
                Paint(RowBegin, RowEnd);
                if (After.Then) After.Then(RowBegin, RowEnd);
            } catch (...) {
                const std::lock_guard<std::mutex> Hold(ErrorLock);
                if (!Error) Error = std::current_exception();
                // Every later fetch_add then returns Bands or more, so both loops end after their
                // current band.
                Next = Bands;  // the other thread stops at its next band
            }
        }
    };
    const bool Parallel = std::thread::hardware_concurrency() > 1 &&
                          (long long)Bitmap.Width() * Height >= ThreadMinPixels;
    {
        // Joined when this block closes, before Error is read, so no thread is still writing it.
        std::jthread Helper;
        if (Parallel) {
            try {
                Helper = std::jthread(Work);
            } catch (const std::system_error&) {
                // No thread to be had: this one does every band.
            }
        }
        Work();
    }
    if (Error) std::rethrow_exception(Error);
}

// Rows outside the bitmap are dropped and X is clamped: with width 100, X0 -5 and X1 120 become 0
// and 99; a run wholly off one side ends with X0 > X1 and paints nothing.
void PaintRowSpan(TBitmap& Bitmap, int Y, int X0, int X1, TColor Color) {
    if (Y < 0 || Y >= Bitmap.Height()) return;
    X0 = std::max(X0, 0);
    X1 = std::min(X1, Bitmap.Width() - 1);
    if (X0 > X1) return;
    PaintRun(Bitmap.Row(Y), Bitmap.Stride(), X0, X1, Color);
}

}  // namespace pulsedisc
