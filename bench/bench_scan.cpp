// The check of a scanned wheel: a 2-inch 8-track Gray wheel scanned at 4800
// dpi, 9600 x 9600 pixels of grey, turned a degree and blurred a little, as a
// PNG with its resolution. Read, then registered and checked: the two
// together should take under a second and a half on two cores.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchWheels.h"
#include "GreyPngFile.h"
#include "ScanMaker.h"
#include "uDrawWheel.h"
#include "uImageRead.h"
#include "uScanCheck.h"

using namespace pulsedisc;

namespace {

constexpr const char* ScanPixelsPerInch = "4800";
constexpr uint32_t ScanPixelsPerMetre = 188976;  // 4800 dpi

TWheelDesign ScannedDesign() {
    TWheelInputs Inputs = GrayInputs();
    Inputs.PixInText = ScanPixelsPerInch;
    return ValidDesign(Inputs);
}

// The scan, written once for every benchmark.
const std::filesystem::path& ScanFile() {
    static const std::filesystem::path File = [] {
        const std::filesystem::path Path =
            std::filesystem::temp_directory_path() / "pulsedisc-bench-scan.png";
        const TGreyImage Scan =
            MakeScan(DrawFullSizeImage(ScannedDesign()),
                     {.Scale = 1.0, .Turn = 1.0, .Blur = 1, .Margin = 0}, clBlack);
        testing::WriteGreyPng(Path, Scan, ScanPixelsPerMetre);
        return Path;
    }();
    return File;
}

void BM_ReadScan(benchmark::State& State) {
    const std::filesystem::path& File = ScanFile();
    for (auto _ : State) {
        const TScanImage Scan = ReadScanFile(File);
        benchmark::DoNotOptimize(Scan.Grey.Row(0));
    }
}

void BM_CheckScan(benchmark::State& State) {
    const TWheelDesign Design = ScannedDesign();
    const TScanImage Scan = ReadScanFile(ScanFile());
    TScanOptions Options;
    Options.FileDpi = Scan.DpiX;
    for (auto _ : State) {
        const TScanCheck Checked = CheckScan(Scan.Grey, Design, Options);
        benchmark::DoNotOptimize(Checked.Report.Findings.data());
        if (!Checked.Report.ReadsAsDesigned())
            State.SkipWithError("the scan does not read as designed");
    }
}

}  // namespace

BENCHMARK(BM_ReadScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckScan)->Unit(benchmark::kMillisecond)->Iterations(5);
