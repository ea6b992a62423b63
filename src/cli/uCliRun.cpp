#include "uCliRun.h"

#include <exception>
#include <new>

#include "uBmpFile.h"
#include "uCheckJson.h"
#include "uCheckText.h"
#include "uCliOptions.h"
#include "uCliReport.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uImageRead.h"
#include "uReplaceFile.h"
#include "uWheelCheck.h"

#ifndef PULSEDISC_VERSION
#define PULSEDISC_VERSION "1.0.0"
#endif

namespace pulsedisc {

namespace {

// The check's report as the options ask for it, and the exit status it gives.
int Check(const TBitmap& Image, const TWheelDesign& Design, const TCliOptions& Options,
          std::ostream& Out) {
    const TCheckReport Report = CheckWheel(Image, Design, {Options.PrinterDpi});
    if (Options.CheckText) Out << CheckReportText(Report);
    if (!Options.CheckJsonPath.empty()) {
        const std::string Json = CheckReportJson(Report);
        ReplaceFile(Options.CheckJsonPath,
                    [&](TOutputFile& File) { File.Write(Json.data(), Json.size()); });
    }
    return Report.ReadsAsDesigned() ? ceSuccess : ceNotAsDesigned;
}

}  // namespace

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    TCliOptions Options;
    try {
        Options = ParseCliOptions(Args);
    } catch (const TError& Error) {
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
        TBitmap Image;
        if (Options.CheckImagePath.empty()) {
            // The preview first, in the order the window draws them.
            if (!Options.PreviewPath.empty())
                WriteBmpFile(DrawPreviewImage(Design), Options.PreviewPath);
            Image = DrawFullSizeImage(Design);
            WriteBmpFile(Image, Options.OutputPath);
        } else {
            Image = ReadImageFile(Options.CheckImagePath, [&](int Width, int Height) {
                const std::string Fault = ImageSizeFault(Width, Height, Design);
                if (!Fault.empty()) throw TError(TErrorKind::File, Fault);
            });
        }
        if (Options.Checks()) return Check(Image, Design, Options, Out);
    } catch (const TError& Error) {
        // The message names what failed and why, fit to show as it stands.
        Err << Error.what() << '\n';
        return ceFailed;
    } catch (const std::bad_alloc&) {
        Err << "pulsedisc-cli: not enough memory\n";
        return ceFailed;
    }
    return ceSuccess;
}

}  // namespace pulsedisc
