#include "uCliRun.h"

#include <exception>

#include "uBmpFile.h"
#include "uCliOptions.h"
#include "uCliReport.h"
#include "uDrawWheel.h"
#include "uImageScale.h"
#include "uNumberText.h"

#ifndef PULSEDISC_VERSION
#define PULSEDISC_VERSION "1.0.0"
#endif

namespace pulsedisc {

namespace {

constexpr int FullSizePenWidth = 3;
constexpr int PreviewSide = 144;
constexpr int PreviewScale = 8;  // drawn this much larger, then reduced
constexpr int PositivePreviewPenWidth = 3;
constexpr int NegativePreviewPenWidth = 18;  // thin white strokes would vanish in the reduction

TBitmap DrawFullSize(const TWheelDesign& Design) {
    const int Side = int(ImageSideValue(Design.PixelsPerInch, Design.OuterDiameter));
    TBitmap Bitmap(Side, Side);
    TDrawWheel().DrawWheel(Bitmap, FullSizePenWidth, Design);
    return Bitmap;
}

TBitmap DrawPreview(const TWheelDesign& Design) {
    TBitmap Large(PreviewSide * PreviewScale, PreviewSide * PreviewScale);
    TDrawWheel().DrawWheel(
        Large, Design.Negative ? NegativePreviewPenWidth : PositivePreviewPenWidth, Design);
    return ReduceByAnd8(Large);
}

}  // namespace

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    TCliOptions Options;
    try {
        Options = ParseCliOptions(Args);
    } catch (const TUsageError& Error) {
        Err << "pulsedisc-cli: " << Error.what() << "\n"
            << "Try 'pulsedisc-cli --help' for more information.\n";
        return ceUsage;
    }
    if (Options.Action == caHelp) {
        Out << CliUsageText;
        return ceSuccess;
    }
    if (Options.Action == caVersion) {
        Out << "pulsedisc-cli " << PULSEDISC_VERSION << '\n';
        return ceSuccess;
    }

    TWheelDesign Design;
    TCliReport Report(Err, Options.Inputs.WheelTypeIndex);
    if (!ValidateInputs(Options.Inputs, Design, Report)) return ceFailed;

    try {
        // The preview first, in the order the window draws them.
        if (!Options.PreviewPath.empty()) WriteBmpFile(DrawPreview(Design), Options.PreviewPath);
        WriteBmpFile(DrawFullSize(Design), Options.OutputPath);
    } catch (const TFileError& Error) {
        Err << Error.what() << '\n';
        return ceFailed;
    } catch (const TRasterError& Error) {
        Err << Error.what() << '\n';
        return ceFailed;
    } catch (const std::exception& Error) {
        Err << "pulsedisc-cli: " << Error.what() << '\n';
        return ceFailed;
    }
    return ceSuccess;
}

}  // namespace pulsedisc
