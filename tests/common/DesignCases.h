// Designs of every wheel type as the window holds them after they are typed:
// the rows set up for the type and count, the read-only counts of Gray and
// binary rows filled in, ticked rows empty. Design files must bring each back
// exactly, through the window and through the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "uStgcCodes.h"
#include "uValidation.h"
#include "ValidationFakes.h"

namespace pulsedisc {

// Readable failure output: long texts cut short.
inline void PrintTo(const TWheelInputs& I, std::ostream* Out) {
    *Out << "{type " << I.WheelTypeIndex << ", tracks \"" << I.NumTracksText << "\", OD \""
         << I.ODText << "\", ID \"" << I.IDText << "\", ppi \"" << I.PixInText << "\", dir "
         << I.DirectionIndex << (I.Negative ? ", negative" : "");
    for (int k = 1; k <= MaxTracks; ++k)
        *Out << "; " << k << (I.NoCode[k] ? " ticked " : " ") << "\""
             << I.TrackTexts[k].substr(0, 40) << (I.TrackTexts[k].size() > 40 ? "...\"" : "\"");
    *Out << "}";
}

}  // namespace pulsedisc

namespace pulsedisc::testing {

struct TDesignCase {
    const char* Name;
    TWheelInputs Inputs;
    bool Valid;  // the entries draw a wheel
};

// A custom string of the longest track, not a simple repeat.
inline std::string LongCustomString() {
    std::string Text(100000, '0');
    for (size_t i = 0; i < Text.size(); ++i)
        if ((i * i + 7 * i) % 11 < 5) Text[i] = '1';
    return Text;
}

inline std::vector<TDesignCase> DesignCases() {
    std::vector<TDesignCase> Cases;
    auto Add = [&](const char* Name, TWheelInputs Inputs, bool Valid = true) {
        Cases.push_back({Name, std::move(Inputs), Valid});
    };

    TWheelInputs Unencoded = InputsFor(wtUnencoded, 3);
    Unencoded.TrackTexts[1] = "360";
    Unencoded.NoCode[2] = true;
    Unencoded.TrackTexts[3] = "1024";
    Unencoded.PixInText = "200";
    Add("unencoded, a blank track", Unencoded);

    TWheelInputs Index = InputsFor(wtIndex, 4);
    Index.TrackTexts[1] = "64";
    Index.ODText = "1.5";
    Index.IDText = "0.25";
    Index.PixInText = "300";
    Add("index", Index);

    TWheelInputs Quadrature = InputsFor(wtQuadrature, 2);
    Quadrature.TrackTexts[1] = "500";
    Quadrature.ODText = "3.25";
    Quadrature.PixInText = "200";
    Quadrature.Negative = true;
    Add("quadrature, negative", Quadrature);

    TWheelInputs Gray = InputsFor(wtGray, 8);
    Gray.DirectionIndex = drIncrCCW;
    Gray.PixInText = "150";
    Add("Gray, counter-clockwise", Gray);

    TWheelInputs Binary = InputsFor(wtBinary, 4);
    Binary.ODText = "1.5";
    Binary.IDText = "0.3";
    Binary.PixInText = "99";
    Add("binary", Binary);

    TWheelInputs Custom = InputsFor(wtCustom, 4);
    Custom.TrackTexts[1] = LongCustomString();
    Custom.TrackTexts[2] = "10";
    Custom.NoCode[3] = true;
    Custom.TrackTexts[4] = "0001";
    Custom.PixInText = "150";
    Custom.Negative = true;
    Add("custom, a long string and a blank track", Custom);

    // Seven sensors read track 1; track 2 is free.
    TWheelInputs Stgc = InputsFor(wtCustom, 2);
    Stgc.TrackTexts[1] = std::string(StgcCodeFor(7)->Cells);
    Stgc.TrackTexts[2] = "1100";
    Stgc.PixInText = "300";
    Stgc.Sensors = 7;
    Add("single-track Gray code, 7 sensors", Stgc);

    // Half typed, as the window may hold it when it closes.
    TWheelInputs Unfinished = InputsFor(wtCustom, 2);
    Unfinished.TrackTexts[1] = "1101x";
    Unfinished.ODText = "2.";
    Unfinished.IDText = "";
    Add("unfinished custom", Unfinished, false);
    return Cases;
}

}  // namespace pulsedisc::testing
