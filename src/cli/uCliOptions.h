// The command line of pulsedisc-cli, turned into the window's entries. The track
// rows are set up by the same rules as the window's (TTrackRows), and an option
// aimed at a row the window would hide, lock or disable is refused, so that the
// same entries validate the same way in both programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "uExport.h"
#include "uValidation.h"

namespace pulsedisc {

enum TCliAction {
    caRender,
    caHelp,
    caVersion,
};

struct TCliOptions {
    TCliAction Action = caRender;
    std::vector<TExport> Outputs;          // -o, in order; none when an image is checked instead
    std::filesystem::path PreviewPath;     // empty: no preview
    std::filesystem::path SaveDesignPath;  // empty: no design file written
    TWheelInputs Inputs;

    // The wheel check.
    bool CheckText = false;                // print the report as a table
    std::filesystem::path CheckJsonPath;   // empty: no JSON report
    std::filesystem::path CheckImagePath;  // empty: check the image drawn
    int32_t PrinterDpi = 0;                // 0: no printer named
    bool Checks() const { return CheckText || !CheckJsonPath.empty(); }
};

// Args are the arguments after the program name. Throws TError
// (TErrorKind::Usage) saying what cannot be understood, or (TErrorKind::File)
// when the design file --design names cannot be read.
TCliOptions ParseCliOptions(const std::vector<std::string>& Args);

extern const char* const CliUsageText;

}  // namespace pulsedisc
