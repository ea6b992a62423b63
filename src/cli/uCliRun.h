// The whole of pulsedisc-cli behind main(): options, validation, drawing, files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pulsedisc {

// The process's exit codes, main() returns them as they stand.
enum class TCliExit {
    Success = 0,
    Failed = 1,  // invalid entries, or an image that could not be made or written
    Usage = 2,
    NotAsDesigned = 3,  // checked: the wheel does not read back as designed
};

// Args are the arguments after the program name; help, the version and the
// check's report go to Out, every fault to Err.
TCliExit RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

}  // namespace pulsedisc
