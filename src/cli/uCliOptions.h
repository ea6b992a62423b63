// The command line of pulsedisc-cli, turned into the window's entries. The track
// rows are set up by the same rules as the window's (TTrackRows), and an option
// aimed at a row the window would hide, lock or disable is refused, so that the
// same entries validate the same way in both programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "uValidation.h"

namespace pulsedisc {

enum TCliAction {
    caRender,
    caHelp,
    caVersion,
};

struct TCliOptions {
    TCliAction Action = caRender;
    std::filesystem::path OutputPath;
    std::filesystem::path PreviewPath;     // empty: no preview
    std::filesystem::path SaveDesignPath;  // empty: no design file written
    TWheelInputs Inputs;
};

// Args are the arguments after the program name. Throws TError
// (TErrorKind::Usage) saying what cannot be understood, or (TErrorKind::File)
// when the design file --design names cannot be read.
TCliOptions ParseCliOptions(const std::vector<std::string>& Args);

extern const char* const CliUsageText;

}  // namespace pulsedisc
