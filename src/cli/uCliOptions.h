// The command line of pulsedisc-cli, turned into the window's entries. The track
// rows are set up as the window sets them up for the chosen wheel type and track
// count, and an option aimed at a row the window would hide, lock or disable is
// refused, so that the same entries validate the same way in both programs.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "uValidation.h"

namespace pulsedisc {

// A command line that cannot be understood; what() says why.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TCliAction {
    caRender,
    caHelp,
    caVersion,
};

struct TCliOptions {
    TCliAction Action = caRender;
    std::filesystem::path OutputPath;
    std::filesystem::path PreviewPath;  // empty: no preview
    TWheelInputs Inputs;
};

// Args are the arguments after the program name. Throws TUsageError.
TCliOptions ParseCliOptions(const std::vector<std::string>& Args);

extern const char* const CliUsageText;

}  // namespace pulsedisc
