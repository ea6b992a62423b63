#include "uOtsu.h"

namespace pulsedisc {

namespace {

constexpr int64_t LargeImagePixels = int64_t(4) * 1000 * 1000;

}  // namespace

TGreyHistogram GreyHistogram(const TGreyImage& Image) {
    // A large scan is counted on every other row and column: its two peaks
    // stand as they are on a quarter of its pixels.
    const int32_t Step = int64_t(Image.Width()) * Image.Height() > LargeImagePixels ? 2 : 1;
    TGreyHistogram Histogram{};
    for (int32_t y = 0; y < Image.Height(); y += Step) {
        const uint8_t* Row = Image.Row(y);
        for (int32_t x = 0; x < Image.Width(); x += Step)
            ++Histogram[Row[x]];
    }
    return Histogram;
}

int OtsuThreshold(const TGreyHistogram& Histogram) {
    double Total = 0.0, Sum = 0.0;
    for (int g = 0; g < 256; ++g) {
        Total += double(Histogram[size_t(g)]);
        Sum += double(g) * double(Histogram[size_t(g)]);
    }
    // Between-class variance of the split after level t, times Total²:
    // (Sum·w0 − Total·s0)² / (w0·w1), with w0, s0 the dark class's count and sum.
    double Dark = 0.0, DarkSum = 0.0, Best = -1.0;
    int First = -1, Last = -1;  // the levels reaching the greatest variance
    for (int t = 0; t < 255; ++t) {
        Dark += double(Histogram[size_t(t)]);
        DarkSum += double(t) * double(Histogram[size_t(t)]);
        const double Light = Total - Dark;
        if (Dark == 0.0 || Light == 0.0) continue;
        const double Between = (Sum * Dark - Total * DarkSum);
        const double Variance = Between * Between / (Dark * Light);
        if (Variance > Best) {
            Best = Variance;
            First = Last = t;
        } else if (Variance == Best) {
            Last = t;
        }
    }
    // Between two peaks with nothing between them every level parts them
    // alike: the middle of that gap.
    return First < 0 ? 127 : (First + Last) / 2;
}

}  // namespace pulsedisc
