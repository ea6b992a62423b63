// The wheel check on the largest wheels, 28800 pixels a side: an 8-track Gray
// wheel and a 1024-cell track, every track's whole band read. The Gray wheel's
// check should take under a second on two cores.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWheels.h"
#include "uDrawWheel.h"
#include "uValidation.h"
#include "uWheelCheck.h"

using namespace pulsedisc;

namespace {

TWheelDesign Largest(int Type, int Tracks, const std::string& Track1) {
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = Type;
    Inputs.NumTracksText = std::to_string(Tracks);
    Inputs.PixInText = LargestPixelsPerInch;
    Inputs.TrackTexts[1] = Track1;
    return ValidDesign(Inputs);
}

void BM_CheckWheel(benchmark::State& State, int Type, int Tracks, const char* Track1) {
    const TWheelDesign Design = Largest(Type, Tracks, Track1);
    const TBitmap Image = DrawFullSizeImage(Design);
    for (auto _ : State) {
        const TCheckReport Report = CheckWheel(Image, Design);
        benchmark::DoNotOptimize(Report.Findings.data());
        if (!Report.ReadsAsDesigned()) State.SkipWithError("the wheel does not read as designed");
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_CheckWheel, Gray8_28800, int(wtGray), 8, "")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_CheckWheel, Incremental1024_28800, int(wtUnencoded), 1, "1024")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
