// The preview as the window draws it (1152 x 1152, reduced 8 to 1 by AND) for the
// two benchmark wheels, and the image helpers on their own. The preview should
// take well under 5 ms.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "BenchWheels.h"
#include "uBmpFile.h"
#include "uDrawWheel.h"
#include "uImageScale.h"
#include "uValidation.h"

using namespace pulsedisc;

namespace {

TWheelDesign GrayWheel() {
    return ValidDesign(GrayInputs());
}

// One track of 1024 alternating cells.
TWheelDesign IncrementalWheel() {
    TWheelInputs Inputs;
    Inputs.TrackTexts[1] = "1024";
    return ValidDesign(Inputs);
}

// Designs are made when a benchmark runs, not during static initialisation.
void BM_Preview(benchmark::State& State, TWheelDesign (*MakeDesign)()) {
    const TWheelDesign Design = MakeDesign();
    for (auto _ : State) {
        TBitmap Preview = DrawPreviewImage(Design);
        benchmark::DoNotOptimize(Preview.Bits());
    }
}

void BM_ReduceByAnd8(benchmark::State& State) {
    TBitmap Large(PreviewSide * PreviewScale, PreviewSide * PreviewScale);
    TDrawWheel().DrawWheel(Large, PositivePreviewPenWidth, GrayWheel());
    for (auto _ : State) {
        TBitmap Preview = ReduceByAnd8(Large);
        benchmark::DoNotOptimize(Preview.Bits());
    }
}

// Printing a 2400-pixel image on a 600 pixels-per-inch printer.
void BM_StretchHalve2400(benchmark::State& State) {
    TBitmap Source(2400, 2400);
    TDrawWheel().DrawWheel(Source, FullSizePenWidth, GrayWheel());
    TBitmap Target(1200, 1200);
    for (auto _ : State) {
        StretchBitmap(Source, Target);
        benchmark::DoNotOptimize(Target.Bits());
    }
}

void BM_BmpHeader(benchmark::State& State) {
    for (auto _ : State) {
        auto Header = BmpHeader(28800, 28800);
        benchmark::DoNotOptimize(Header);
    }
}

}  // namespace

// Wall time: the canvas may spread its bands over threads.
BENCHMARK_CAPTURE(BM_Preview, Gray8, &GrayWheel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Preview, Incremental1024, &IncrementalWheel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReduceByAnd8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchHalve2400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpHeader);
