// Fuzz target: the check of a scan, on any grey image. The input is
//   lines 1 and 2  the design (FuzzCheck.h)
//   line 3  the scan's making: SCALE TURN THRESHOLD DPI, whole numbers: the
//           scale in hundredths (20 to 300), the turn in tenths of a degree,
//           a threshold (below 0: Otsu's) and a resolution given (0: none)
//   the rest: the scan. Its first byte even, the wheel as drawn, scaled and
//           turned, with a pixel set to the third byte of each three that
//           follow at (first, second) as a share of the scan's sides; odd,
//           the bytes that follow as the rows of a scan of the drawing's size.
// The wheels and scans are held to a size the fuzzer can check many of a second.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ScanMaker.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uScanCheck.h"

using namespace pulsedisc;
using namespace pulsedisc::fuzz;

namespace {

constexpr int32_t MaxFuzzSide = 300;

int Number(const std::vector<std::string>& Words, size_t i, int Least, int Most, int Otherwise) {
    if (i >= Words.size()) return Otherwise;
    try {
        return std::clamp(std::stoi(Words[i]), Least, Most);
    } catch (const std::exception&) {
        return Otherwise;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view Rest(reinterpret_cast<const char*>(Data), Size);
    const std::optional<TWheelDesign> Found = FuzzDesign(Rest, MaxFuzzSide);
    if (!Found) return 0;
    const TWheelDesign& Design = *Found;
    const int32_t Side = FullSizeSide(Design);
    const std::vector<std::string> Making = Words(NextLine(Rest));
    TScanMaking M;
    M.Scale = Number(Making, 0, 20, 300, 100) / 100.0;
    M.Turn = Number(Making, 1, -3600, 3600, 0) / 10.0;
    M.Margin = 4;
    TScanOptions Options;
    if (const int Threshold = Number(Making, 2, -1, 255, -1); Threshold >= 0)
        Options.Threshold = Threshold;
    Options.GivenDpi = Number(Making, 3, 0, int(MaxScanDpi), 0);

    TGreyImage Scan;
    const TColor Filled = Design.Negative ? clWhite : clBlack;
    if (Rest.empty() || (Rest[0] & 1) == 0) {
        Scan = MakeScan(DrawFullSizeImage(Design), M, Filled);
        for (size_t i = 1; i + 2 < Rest.size(); i += 3)
            Scan.Set(uint8_t(Rest[i]) * (Scan.Width() - 1) / 255,
                     uint8_t(Rest[i + 1]) * (Scan.Height() - 1) / 255, uint8_t(Rest[i + 2]));
    } else {
        Scan = TGreyImage(Side, Side);
        size_t At = 1;
        for (int32_t y = 0; y < Side; ++y)
            for (int32_t x = 0; x < Side; ++x)
                Scan.Set(x, y, At < Rest.size() ? uint8_t(Rest[At++]) : 255);
    }

    try {
        const TScanCheck Checked = CheckScan(Scan, Design, Options);
        Require(Checked.Image.Width() == Side && Checked.Image.Height() == Side,
                "a scan laid onto an image of another size than the design's");
        Require(Checked.Report.Scan.has_value(), "a scan's report without its registration");
        const TScanRegistration& R = *Checked.Report.Scan;
        RequireFinite(R.CentreX + R.CentreY + R.RadiusPixels + R.Dpi + R.Rotation,
                      "a registration that is no number");
        Require(R.Rotation > -180.0 - 1e-9 && R.Rotation <= 180.0 + 1e-9,
                "a turn outside -180 to 180 degrees");
        RequireSoundReport(Checked.Report, Design);
    } catch (const TError& Error) {
        Require(Error.Kind() == TErrorKind::File, "a scan refused for another reason than itself");
        RequireWholeMessage(Error.what());
    }
    return 0;
}
