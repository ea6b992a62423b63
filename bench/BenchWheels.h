// The wheels the benchmarks time. Each is made when a benchmark runs, not
// during static initialisation.
#pragma once

#include <string>

#include "uValidation.h"

namespace pulsedisc {

// 8-track Gray code, 256 cells on the outer track, at the window's defaults
// (2 inches across) unless a benchmark asks for more.
inline TWheelInputs GrayInputs() {
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = wtGray;
    Inputs.NumTracksText = std::to_string(MaxTracks);
    return Inputs;
}

// The largest image: 2 inches at 14400 pixels per inch, 28800 pixels a side.
inline constexpr const char* LargestPixelsPerInch = "14400";

}  // namespace pulsedisc
