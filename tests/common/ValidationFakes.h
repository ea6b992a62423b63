// A report that records its calls, and inputs that describe a small valid wheel.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "uValidation.h"

namespace pulsedisc {

// Readable failure output for whole records.
inline void PrintTo(const TWheelDesign& Design, std::ostream* Out) {
    *Out << "{type " << Design.WheelType << ", " << Design.TrackCount << " tracks, OD "
         << Design.OuterDiameter << ", ID " << Design.InnerDiameter << ", " << Design.PixelsPerInch
         << " ppi, direction " << Design.Direction << (Design.Negative ? ", negative" : "");
    for (int k = 1; k <= MaxTracks; ++k) {
        *Out << "; " << k << ": " << Design.CellCounts[k] << (Design.Blank[k] ? " blank " : " ");
        *Out << (Design.Patterns[k].size() > 40 ? Design.Patterns[k].substr(0, 40) + "..."
                                                : Design.Patterns[k]);
    }
    *Out << "}";
}

}  // namespace pulsedisc

namespace pulsedisc::testing {

class TRecordingReport : public TValidationReport {
public:
    std::vector<std::string> Calls;
    std::vector<TTrackFault> TrackFaults;  // the detail of each "TrackData" call

    void SetEditBoxError(int Box, const std::string& Text) override {
        Calls.push_back("box " + std::to_string(Box) + " \"" + Text + "\"");
    }
    void SetIDGreaterError() override { Calls.push_back("IDGreater"); }
    void SetTooLargeError() override { Calls.push_back("TooLarge"); }
    void SetTooSmallError() override { Calls.push_back("TooSmall"); }
    void SetTrackDataError(const TTrackFault& Fault) override {
        Calls.push_back("TrackData");
        TrackFaults.push_back(Fault);
    }
    void SetTooManyCellsError(int Track) override {
        Calls.push_back("TooManyCells " + std::to_string(Track));
    }
};

// The window's defaults with a one-track, 100-cell unencoded wheel.
inline TWheelInputs ValidInputs() {
    TWheelInputs Inputs;
    Inputs.TrackTexts[1] = "100";
    return Inputs;
}

// The inputs the window holds for a wheel type and track count: Gray and
// binary rows show their read-only counts.
inline TWheelInputs InputsFor(TWheelType Type, int TrackCount) {
    TWheelInputs Inputs;
    Inputs.WheelTypeIndex = Type;
    Inputs.NumTracksText = std::to_string(TrackCount);
    if (Type == wtGray || Type == wtBinary)
        for (int k = 1; k <= TrackCount; ++k)
            Inputs.TrackTexts[k] = std::string(CellCountTexts[MaxTracks - TrackCount + k]);
    return Inputs;
}

}  // namespace pulsedisc::testing
