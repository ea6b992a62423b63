#include "uCliRun.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>

#include "uBmpFile.h"
#include "uCheckJson.h"
#include "uCheckText.h"
#include "uCliEntries.h"
#include "uCliOptions.h"
#include "uCliReport.h"
#include "uDesignFile.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uExactGeometry.h"
#include "uExport.h"
#include "uImageRead.h"
#include "uReplaceFile.h"
#include "uSlottedDisc.h"
#include "uStgc.h"
#include "uValidation.h"
#include "uVersion.h"
#include "uWheelCheck.h"

namespace pulsedisc {

namespace {

// The files a run writes, each with the option that names it.
std::vector<std::pair<std::string, std::filesystem::path>> OutputFiles(const TCliRequest& Request) {
    std::vector<std::pair<std::string, std::filesystem::path>> Files;
    for (const TExport& Output : Request.Outputs)
        Files.emplace_back("-o", Output.Path);
    for (const auto& [Option, Path] : {std::pair{"--preview", &Request.PreviewPath},
                                       {"--save-design", &Request.SaveDesignPath},
                                       {"--check-json", &Request.CheckJsonPath},
                                       {"--stgc-table", &Request.StgcTablePath}})
        if (!Path->empty()) Files.emplace_back(Option, *Path);
    return Files;
}

// Two outputs that name one file would leave only one of them: refused before
// anything is read, drawn or written.
void RefuseFileNamedTwice(const TCliRequest& Request) {
    const auto Files = OutputFiles(Request);
    std::vector<std::filesystem::path> Paths;
    for (const auto& File : Files)
        Paths.push_back(File.second);
    if (const std::optional<TNamedTwice> Twice = FileNamedTwice(Paths)) {
        auto Named = [&](size_t i) { return Files[i].first + " " + Files[i].second.string(); };
        RaiseError(TErrorKind::Usage,
                   Named(Twice->Later) + " is the same file as " + Named(Twice->Earlier));
    }
}

}  // namespace

TCliExit RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    TCliRequest Request;
    TWheelInputs Inputs;
    try {
        Request = ParseCliOptions(Args);
        if (Request.Action == TCliAction::Help) {
            Out << CliUsageText();
            return TCliExit::Success;
        }
        if (Request.Action == TCliAction::Version) {
            Out << "pulsedisc-cli " << ProgramVersion << '\n';
            return TCliExit::Success;
        }
        RefuseFileNamedTwice(Request);
        Inputs = RequestedInputs(Request);
        SettleArtwork(Request, Inputs.Artwork);
    } catch (const TError& Error) {
        if (Error.Kind() != TErrorKind::Usage) {
            // A design file that cannot be read: named, with the field or line.
            PrintFault(Err, Error.what());
            return TCliExit::Failed;
        }
        PrintFault(Err, std::string("pulsedisc-cli: ") + Error.what());
        Err << "Try 'pulsedisc-cli --help' for more information.\n";
        return TCliExit::Usage;
    }

    TWheelDesign Design;
    if (Request.Outputs.empty() && Request.CheckImagePath.empty() &&
        Request.StgcTablePath.empty() && !Request.Checks()) {
        // Only the design: the entries as they stand, like the window's Save Design As.
        // With a check the wheel is drawn for it, and the design kept with the report.
        try {
            WriteDesignFile(Inputs, Request.SaveDesignPath);
        } catch (const TError& Error) {
            PrintFault(Err, Error.what());
            return TCliExit::Failed;
        }
        return TCliExit::Success;
    }
    // A validation fault as the window words it, the entry box's label first.
    if (const std::vector<std::string> Fault = ValidationFault(Inputs, Design); !Fault.empty()) {
        for (const std::string& Line : Fault)
            PrintFault(Err, Line);
        return TCliExit::Failed;
    }
    if (!Request.StgcTablePath.empty() && Design.Sensors == 0) {
        PrintFault(Err, "pulsedisc-cli: --stgc-table: the wheel has no sensors; give --stgc K");
        Err << "Try 'pulsedisc-cli --help' for more information.\n";
        return TCliExit::Usage;
    }

    try {
        // An edge offset that closes cells is refused before anything is drawn.
        CheckEdgeOffset(Design, Request.Artwork);
        // Features too fine to make: said, and the files written all the same.
        // A slotted disc refuses them instead, before anything is drawn.
        if (Request.Artwork.Slotted) SlotRings(Design, Request.Artwork);
        if (!Request.Artwork.Slotted &&
            std::any_of(Request.Outputs.begin(), Request.Outputs.end(),
                        [](const TExport& E) { return !IsRasterFormat(E.Format); }))
            for (const TNarrowTrack& Narrow :
                 NarrowTracks(Design, Request.Artwork, Request.Artwork.MinFeatureMm))
                Err << "warning: " << NarrowTrackText(Narrow, Request.Artwork.MinFeatureMm) << '\n';
        // The preview first, in the order the window draws them. Every file is
        // written as one: a run that fails leaves none behind, and no design
        // beside an image it did not make.
        TFileBatch Files;
        if (!Request.SaveDesignPath.empty()) AddDesignFile(Files, Inputs, Request.SaveDesignPath);
        if (!Request.StgcTablePath.empty())
            Files.Add(Request.StgcTablePath,
                      [Table = StgcDecodeCsv(Design.Patterns[1], Design.SensorCells)](
                          TOutputFile& File) { File.Write(Table.data(), Table.size()); });
        TBitmap Preview;
        std::optional<TBitmap> Image;
        if (Request.CheckImagePath.empty()) {
            if (!Request.PreviewPath.empty()) {
                Preview = DrawPreviewImage(Design, Request.Artwork);
                Files.Add(Request.PreviewPath, [&](TOutputFile& File) { WriteBmp(File, Preview); });
            }
            // One drawing for every image written and for the check.
            if (Request.Checks()) Image = DrawFullSizeImage(Design, Request.Artwork);
            AddExports(Files, Request.Outputs, Design, Image);
        } else {
            Image = ReadImageFile(Request.CheckImagePath, [&](int Width, int Height) {
                if (const auto Fault = ImageSizeFault(Width, Height, Design))
                    RaiseError(TErrorKind::File, *Fault);
            });
        }
        if (!Request.Checks()) {
            Files.Commit();
            return TCliExit::Success;
        }
        // The wheel check: the image and its JSON report written together, the
        // report printed once they are.
        const TCheckReport Check =
            CheckWheel(*Image, Design, {Request.PrinterDpi, Request.Artwork});
        const std::string Json = Request.CheckJsonPath.empty() ? "" : CheckReportJson(Check);
        if (!Request.CheckJsonPath.empty())
            Files.Add(Request.CheckJsonPath,
                      [&](TOutputFile& File) { File.Write(Json.data(), Json.size()); });
        Files.Commit();
        if (Request.CheckText) Out << CheckReportText(Check);
        return Check.ReadsAsDesigned() ? TCliExit::Success : TCliExit::NotAsDesigned;
    } catch (const TError& Error) {
        // The message names what failed and why, fit to show as it stands.
        PrintFault(Err, Error.what());
        return TCliExit::Failed;
    } catch (const std::bad_alloc&) {
        Err << "pulsedisc-cli: not enough memory\n";
        return TCliExit::Failed;
    }
}

}  // namespace pulsedisc
