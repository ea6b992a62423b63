// The window's entries as a plain record: what validation reads, what the track
// rows are laid out for, and what design files and the command line fill in.
#pragma once

#include <cstdint>
#include <string>

#include "uWheelDesign.h"

namespace pulsedisc {

// The entries as the window holds them, read afresh for every validation.
struct TWheelInputs {
    std::string NumTracksText = "1";
    std::string ODText = "2.0";
    std::string IDText = "0.5";
    std::string PixInText = "1200";
    int32_t WheelTypeIndex = wtUnencoded;  // -1 when none is chosen
    int32_t DirectionIndex = drIncrCW;
    bool Negative = false;
    TTrackArray<bool> NoCode;
    TTrackArray<std::string> TrackTexts;

    bool operator==(const TWheelInputs&) const = default;
};

}  // namespace pulsedisc
