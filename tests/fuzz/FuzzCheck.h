// What the wheel check's fuzz targets share: the design an input starts with,
// and the checks on the report it gives. The design is on the first two lines:
//   line 1  the entries: TYPE TRACKS OD ID PPI [NEGATIVE [DIRECTION]], as the
//           command line takes them (TYPE 0 to 5; OD and ID in inches)
//   line 2  the track entries, track 1 first, separated by spaces
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <cmath>

#include "FuzzSupport.h"
#include "uCheckJson.h"
#include "uCheckText.h"
#include "uValidation.h"
#include "uWheelCheck.h"
#include "uWheelGeometry.h"

namespace pulsedisc::fuzz {

inline std::vector<std::string> Words(std::string_view Line) {
    std::vector<std::string> Found;
    std::istringstream In{std::string(Line)};
    for (std::string Word; In >> Word;)
        Found.push_back(Word);
    return Found;
}

inline std::string_view NextLine(std::string_view& Rest) {
    const size_t End = Rest.find('\n');
    const std::string_view Line = Rest.substr(0, End);
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    return Line;
}

// The design of Rest's first two lines, taken from Rest, when the entries
// are valid and draw a wheel of 16 to MaxSide pixels a side.
inline std::optional<TWheelDesign> FuzzDesign(std::string_view& Rest, int32_t MaxSide) {
    const std::vector<std::string> Entries = Words(NextLine(Rest));
    const std::vector<std::string> Tracks = Words(NextLine(Rest));
    if (Entries.size() < 5) return std::nullopt;
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = Entries[0].size() == 1 && Entries[0][0] >= '0' && Entries[0][0] <= '5'
                                ? Entries[0][0] - '0'
                                : wtUnencoded;
    Inputs.NumTracksText = Entries[1];
    Inputs.ODText = Entries[2];
    Inputs.IDText = Entries[3];
    Inputs.PixInText = Entries[4];
    Inputs.Negative = Entries.size() > 5 && Entries[5] == "1";
    Inputs.DirectionIndex = Entries.size() > 6 && Entries[6] == "1" ? drIncrCCW : drIncrCW;
    for (size_t k = 0; k < Tracks.size() && k < size_t(MaxTracks); ++k)
        Inputs.TrackTexts[int(k) + 1] = Tracks[k];
    TWheelDesign Design;
    if (!ValidationFault(Inputs, Design).empty()) return std::nullopt;
    const int32_t Side = FullSizeSide(Design);
    if (Side > MaxSide || Side < 16) return std::nullopt;
    return Design;
}

inline void RequireFinite(double Value, const char* What) {
    Require(std::isfinite(Value), What);
}

// A report of every track, its places numbers, its words whole.
inline void RequireSoundReport(const TCheckReport& Report, const TWheelDesign& Design) {
    Require(int(Report.Tracks.size()) == Design.TrackCount, "a report without every track");
    for (const TTrackCheck& Track : Report.Tracks) {
        RequireFinite(Track.Mid.Radius, "a track read at a radius that is no number");
        RequireFinite(Track.Inner.Radius, "a track read at a radius that is no number");
        Require(Track.Mid.Radius >= 0.0 && Track.Inner.Radius >= 0.0,
                "a track read at a radius below 0");
    }
    for (const TCheckFinding& Finding : Report.Findings) {
        RequireFinite(Finding.Angle, "a finding at an angle that is no number");
        RequireFinite(Finding.Radius, "a finding at a radius that is no number");
        RequireWholeMessage(Finding.Text);
    }
    RequireWholeMessage(CheckReportText(Report));
    RequireWholeMessage(CheckReportJson(Report));
}

}  // namespace pulsedisc::fuzz
