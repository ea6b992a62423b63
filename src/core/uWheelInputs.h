// The window's entries as a plain record: what validation reads, what the track
// rows are laid out for, and what design files and the command line fill in.
#pragma once

#include <cstdint>
#include <string>

#include "uArtworkOptions.h"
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
    // Sensors reading track 1 as a single-track Gray code, 0 for none. No entry
    // of the window shows it: the Single-Track Gray Code dialog, a design file
    // and --stgc set it.
    int32_t Sensors = 0;
    TTrackArray<bool> NoCode;
    TTrackArray<std::string> TrackTexts;
    // How every output draws the wheel: the style, the edge offset and the
    // kerf. No entry box shows them: the Artwork Options dialog, a design file
    // and --style, --edge-offset and --kerf set them.
    TArtworkOptions Artwork;

    bool operator==(const TWheelInputs&) const = default;
};

}  // namespace pulsedisc
