// Fuzz target: the wheel check on any image of a wheel's size. The input is
//   line 1  the entries: TYPE TRACKS OD ID PPI [NEGATIVE [DIRECTION]], as the
//           command line takes them (TYPE 0 to 5; OD and ID in inches)
//   line 2  the track entries, track 1 first, separated by spaces
//   the rest: the image. Empty, the wheel as drawn. Its first byte even, the
//           drawn wheel with a 3 x 3 speck flipped at each (x, y) of two bytes
//           each that follows; odd, the bytes that follow as the image's rows.
// The wheels are held to a size the fuzzer can check many of a second.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "uCheckJson.h"
#include "uCheckText.h"
#include "uDrawWheel.h"
#include "uErrors.h"
#include "uValidation.h"
#include "uWheelCheck.h"

using namespace pulsedisc;
using namespace pulsedisc::fuzz;

namespace {

constexpr int32_t MaxFuzzSide = 400;

std::vector<std::string> Words(std::string_view Line) {
    std::vector<std::string> Found;
    std::istringstream In{std::string(Line)};
    for (std::string Word; In >> Word;)
        Found.push_back(Word);
    return Found;
}

std::string_view NextLine(std::string_view& Rest) {
    const size_t End = Rest.find('\n');
    const std::string_view Line = Rest.substr(0, End);
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    return Line;
}

void RequireFinite(double Value, const char* What) {
    Require(std::isfinite(Value), What);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view Rest(reinterpret_cast<const char*>(Data), Size);
    const std::vector<std::string> Entries = Words(NextLine(Rest));
    const std::vector<std::string> Tracks = Words(NextLine(Rest));
    if (Entries.size() < 5) return 0;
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
    if (!ValidationFault(Inputs, Design).empty()) return 0;
    const int32_t Side = FullSizeSide(Design);
    if (Side > MaxFuzzSide || Side < 16) return 0;

    TBitmap Image = DrawFullSizeImage(Design);
    if (!Rest.empty() && (Rest[0] & 1) == 0) {
        for (size_t i = 1; i + 3 < Rest.size(); i += 4) {
            const int X = (uint8_t(Rest[i]) << 8 | uint8_t(Rest[i + 1])) % Side;
            const int Y = (uint8_t(Rest[i + 2]) << 8 | uint8_t(Rest[i + 3])) % Side;
            for (int y = std::max(Y - 1, 0); y <= std::min(Y + 1, Side - 1); ++y)
                for (int x = std::max(X - 1, 0); x <= std::min(X + 1, Side - 1); ++x)
                    Image.SetPixel(x, y, Image.Pixel(x, y) == clWhite ? clBlack : clWhite);
        }
    } else if (!Rest.empty()) {
        const size_t Used = (size_t(Side) + 7) / 8;
        size_t At = 1;
        for (int y = 0; y < Side; ++y) {
            uint8_t* Row = Image.Row(y);
            for (size_t b = 0; b < Used; ++b)
                Row[b] = At < Rest.size() ? uint8_t(Rest[At++]) : 0;
            if (Side % 8) Row[Used - 1] &= uint8_t(0xFF00u >> (Side % 8));
        }
    }

    const TCheckReport Report = CheckWheel(Image, Design, {Side % 3 == 0 ? 600 : 0});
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
    return 0;
}
