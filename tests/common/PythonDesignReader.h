// Design files read by Python's JSON reader (tests/common/read_design.py), an
// independent check of what the program writes. The test target defines
// PULSEDISC_PYTHON3 and PULSEDISC_READ_DESIGN (tests/CMakeLists.txt).
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "uValidation.h"

namespace pulsedisc::testing {

// Builds the text read_design.py should print for a design and runs that script over design files,
// so tests can compare the two. PythonDump writes fixed key=value lines, adding sensors and
// artwork keys only for version 2. HexBytes writes each typed text as lowercase hex so every byte
// compares exactly.
inline std::string HexBytes(const std::string& Text) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Out;
    for (const unsigned char C : Text) {
        Out += Digits[C >> 4];
        Out += Digits[C & 15];
    }
    return Out;
}

// What read_design.py prints for a file holding Inputs.
inline std::string PythonDump(const TWheelInputs& I) {
    // Indexed by WheelTypeIndex and DirectionIndex; an index outside these arrays prints none
    // instead of reading past them.
    const char* Types[] = {"unencoded", "index", "quadrature", "gray", "binary", "custom"};
    const char* Directions[] = {"cw", "ccw"};
    const bool KnownType = I.WheelTypeIndex >= 0 && I.WheelTypeIndex <= 5;
    const bool KnownDirection = I.DirectionIndex >= 0 && I.DirectionIndex <= 1;
    // Version 2 only for what version 1 cannot hold: the sensors, the artwork options.
    const bool Two = I.Sensors != 0 || I.Artwork != TArtworkOptions();
    std::string Out = std::string("format=Pulsedisc design\nversion=") + (Two ? "2" : "1") + "\n";
    Out += std::string("wheel_type=") + (KnownType ? Types[I.WheelTypeIndex] : "none") + "\n";
    Out +=
        std::string("direction=") + (KnownDirection ? Directions[I.DirectionIndex] : "none") + "\n";
    // Texts go as hex: "2." prints 322e, and an empty text leaves nothing after the equals sign.
    Out += "tracks=" + HexBytes(I.NumTracksText) + "\n";
    Out += "outer_diameter=" + HexBytes(I.ODText) + "\n";
    Out += "inner_diameter=" + HexBytes(I.IDText) + "\n";
    Out += "pixels_per_inch=" + HexBytes(I.PixInText) + "\n";
    Out += std::string("negative=") + (I.Negative ? "true" : "false") + "\n";
    for (int k = 1; k <= MaxTracks; ++k)
        Out += "row" + std::to_string(k) + "=" + HexBytes(I.TrackTexts[k]) + "," +
               (I.NoCode[k] ? "true" : "false") + "\n";
    if (!Two) return Out;
    Out += "sensors=" + std::to_string(I.Sensors) + "\n";
    Out += std::string("style=") + (I.Artwork.Style == TExportStyle::Exact ? "exact" : "artwork") +
           "\n";
    char Number[128];
    // %.17g prints enough digits for any double to read back as the same value, so the comparison
    // is exact.
    std::snprintf(Number, sizeof Number, "edge_offset_microns=%.17g\nkerf_microns=%.17g\n",
                  I.Artwork.EdgeOffsetMicrons, I.Artwork.KerfMicrons);
    Out += Number;
    // Lengths equal to a default-built TArtworkOptions are left out, and slotted appears only when
    // true, so these lines are optional in the expected dump.
    const TArtworkOptions Default;
    if (I.Artwork.Slotted) Out += "slotted=true\n";
    const std::pair<const char*, double TArtworkOptions::*> Lengths[] = {
        {"rim_mm", &TArtworkOptions::RimMm},
        {"hub_ring_mm", &TArtworkOptions::HubRingMm},
        {"bridge_mm", &TArtworkOptions::BridgeMm},
        {"min_feature_mm", &TArtworkOptions::MinFeatureMm}};
    for (const auto& [Name, Field] : Lengths)
        if (I.Artwork.*Field != Default.*Field) {
            std::snprintf(Number, sizeof Number, "%s=%.17g\n", Name, I.Artwork.*Field);
            Out += Number;
        }
    return Out;
}

// read_design.py's output for the files, or nothing when Python refused one.
inline std::optional<std::string> ReadWithPython(const std::vector<std::filesystem::path>& Files) {
    // Both macros are string literals joined at compile time, each wrapped in single quotes as one
    // shell word.
    std::string Command = "'" PULSEDISC_PYTHON3 "' '" PULSEDISC_READ_DESIGN "'";
    for (const std::filesystem::path& File : Files)
        Command += " " + Quoted(File);
    int Status = 0;
    std::string Out = RunCommand(Command, Status);
    // Any nonzero status, including -1 when the command did not start or exit, counts as Python
    // refusing a file.
    if (Status != 0) return std::nullopt;
    return Out;
}

}  // namespace pulsedisc::testing
