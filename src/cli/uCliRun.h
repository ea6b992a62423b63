// The whole of pulsedisc-cli behind main(): options, validation, drawing, files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pulsedisc {

// Exit codes.
enum TCliExit : int {
    ceSuccess = 0,
    ceFailed = 1,  // invalid entries, or an image that could not be made or written
    ceUsage = 2,
};

// Args are the arguments after the program name; help and the version go to Out,
// every fault to Err.
int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

}  // namespace pulsedisc
