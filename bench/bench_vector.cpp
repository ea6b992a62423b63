// The vector writers (SVG, PDF, DXF) in both styles, writing to /dev/null: the
// 28800-pixel 8-track Gray wheel, and a track of 100,000 cells, which should
// export in well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchWheels.h"
#include "uDxfFile.h"
#include "uPdfFile.h"
#include "uSvgFile.h"
#include "uValidation.h"

using namespace pulsedisc;

namespace {

// The Gray wheel at the largest pixels per inch, 28800 pixels a side, made once per benchmark
// before timing starts.
TWheelDesign GrayWheel() {
    TWheelInputs Inputs = GrayInputs();
    Inputs.PixInText = LargestPixelsPerInch;
    return ValidDesign(Inputs);
}

// One custom track of 100,000 cells, irregular, 4 inches at 1200 ppi.
TWheelDesign LongTrackWheel() {
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = wtCustom;
    // Cells are set by i mod 11 alone, so the pattern repeats every 11 cells: cells 0 to 10 read
    // 10001010010, four clear-or-dark cells of one kind among eleven.
    std::string Cells(100000, '0');
    for (size_t i = 0; i < Cells.size(); ++i)
        if ((i * i + 7 * i) % 11 < 5) Cells[i] = '1';
    Inputs.TrackTexts[1] = Cells;
    Inputs.ODText = "4.0";
    return ValidDesign(Inputs);
}

// Picks the writer inside the timed loop, so one benchmark function covers all three formats.
enum class TFormat { Svg, Pdf, Dxf };

void BM_Export(benchmark::State& State, TWheelDesign (*MakeDesign)(), TFormat Format,
               TExportStyle Style) {
    // Built before the loop so that only the writing is timed.
    const TWheelDesign Design = MakeDesign();
    // One stream for every iteration; the bytes are discarded, so the disk's speed does not enter
    // the timing.
    std::FILE* Null = std::fopen("/dev/null", "wb");
    for (auto _ : State) {
        // A fresh wrapper each iteration over the same stream, so Failed() reports only this
        // iteration's write.
        TOutputFile File(Null);
        switch (Format) {
            case TFormat::Svg:
                // The braces build the writer's options from the style alone.
                WriteSvg(File, Design, {Style});
                break;
            case TFormat::Pdf:
                WritePdf(File, Design, {Style}, TPdfPage::Fit);
                break;
            case TFormat::Dxf:
                WriteDxf(File, Design, {Style});
                break;
        }
        // Marks the run as errored rather than reporting a time for a failed export.
        if (File.Failed()) State.SkipWithError("write failed");
    }
    // Closed only after the last iteration, since every wrapper shared it.
    std::fclose(Null);
}

constexpr auto Artwork = TExportStyle::Artwork;
constexpr auto Exact = TExportStyle::Exact;

}  // namespace

// Every wheel, format and style is registered: 2 wheels by 3 formats by 2 styles, 12 benchmarks.
BENCHMARK_CAPTURE(BM_Export, gray_svg_artwork, GrayWheel, TFormat::Svg, Artwork)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gray_svg_exact, GrayWheel, TFormat::Svg, Exact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gray_pdf_artwork, GrayWheel, TFormat::Pdf, Artwork)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gray_pdf_exact, GrayWheel, TFormat::Pdf, Exact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gray_dxf_artwork, GrayWheel, TFormat::Dxf, Artwork)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gray_dxf_exact, GrayWheel, TFormat::Dxf, Exact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, track100k_svg_artwork, LongTrackWheel, TFormat::Svg, Artwork)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, track100k_svg_exact, LongTrackWheel, TFormat::Svg, Exact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, track100k_pdf_artwork, LongTrackWheel, TFormat::Pdf, Artwork)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, track100k_pdf_exact, LongTrackWheel, TFormat::Pdf, Exact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, track100k_dxf_artwork, LongTrackWheel, TFormat::Dxf, Artwork)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, track100k_dxf_exact, LongTrackWheel, TFormat::Dxf, Exact)
    ->Unit(benchmark::kMillisecond);

// Supplies main, which runs every benchmark registered in this program.
BENCHMARK_MAIN();
