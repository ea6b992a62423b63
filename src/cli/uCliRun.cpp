#include "uCliRun.h"

#include <exception>
#include <new>

#include "uBmpFile.h"
#include "uCliOptions.h"
#include "uCliReport.h"
#include "uDesignFile.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uReplaceFile.h"

#ifndef PULSEDISC_VERSION
#define PULSEDISC_VERSION "1.0.0"
#endif

namespace pulsedisc {

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    TCliOptions Options;
    try {
        Options = ParseCliOptions(Args);
    } catch (const TError& Error) {
        if (Error.Kind() != TErrorKind::Usage) {
            // A design file that cannot be read: named, with the field or line.
            Err << Error.what() << '\n';
            return ceFailed;
        }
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
    if (Options.OutputPath.empty()) {
        // Only the design: the entries as they stand, like the window's Save Design As.
        try {
            WriteDesignFile(Options.Inputs, Options.SaveDesignPath);
        } catch (const TError& Error) {
            Err << Error.what() << '\n';
            return ceFailed;
        }
        return ceSuccess;
    }
    TCliReport Report(Err, Options.Inputs.WheelTypeIndex);
    if (!ValidateInputs(Options.Inputs, Design, Report)) return ceFailed;

    try {
        // Every file is written, or none: a design beside an image it did not make
        // would mislead.
        TFileBatch Batch;
        if (!Options.SaveDesignPath.empty())
            AddDesignFile(Batch, Options.Inputs, Options.SaveDesignPath);
        // The preview first, in the order the window draws them.
        TBitmap Preview;
        if (!Options.PreviewPath.empty()) {
            Preview = DrawPreviewImage(Design);
            Batch.Add(Options.PreviewPath, [&](TOutputFile& File) { WriteBmp(File, Preview); });
        }
        const TBitmap Wheel = DrawFullSizeImage(Design);
        Batch.Add(Options.OutputPath, [&](TOutputFile& File) { WriteBmp(File, Wheel); });
        Batch.Commit();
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
