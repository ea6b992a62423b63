// The wheels the tests draw, write and read back: every type, a negative, Gray
// and binary counter-clockwise, blank tracks, custom strings short and of the
// longest track, an odd side, and entries half typed. Each is as the window
// holds it after typing: the rows set up for the type and count, the read-only
// counts of Gray and binary rows filled in, ticked rows empty. Design files
// bring every case back exactly; the small ones are quick enough to draw and
// rasterise in every format and style.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// How a case may be used beyond design files.
enum class TCaseSize {
    Small,       // valid, and quick to draw and rasterise many times over
    Full,        // valid, with larger counts and resolutions
    Unfinished,  // half typed: it draws nothing
};

struct TWheelCase {
    const char* Name;
    TWheelInputs Inputs;
    TCaseSize Size;
    TWheelDesign Design;  // what the entries describe, when they draw a wheel

    bool Valid() const { return Size != TCaseSize::Unfinished; }
};

// A custom string of the longest track, not a simple repeat.
inline std::string LongCustomString() {
    std::string Text(100000, '0');
    for (size_t i = 0; i < Text.size(); ++i)
        if ((i * i + 7 * i) % 11 < 5) Text[i] = '1';
    return Text;
}

// What a case types beyond the window's defaults for its type and count.
struct TTyped {
    // Every member has its default, so that a case names only what it types.
    std::vector<std::string> Rows = {};  // from the first row on; "-" ticks the row
    std::optional<std::string> OD = {}, ID = {}, Ppi = {};
    int32_t Direction = drIncrCW;
    bool Negative = false;
    int32_t Sensors = 0;
};

inline TWheelInputs Typed(TWheelType Type, int TrackCount, const TTyped& T) {
    TWheelInputs Inputs = InputsFor(Type, TrackCount);
    for (size_t i = 0; i < T.Rows.size(); ++i) {
        const int Row = int(i) + 1;
        Inputs.NoCode[Row] = T.Rows[i] == "-";
        Inputs.TrackTexts[Row] = Inputs.NoCode[Row] ? "" : T.Rows[i];
    }
    Inputs.ODText = T.OD.value_or(Inputs.ODText);
    Inputs.IDText = T.ID.value_or(Inputs.IDText);
    Inputs.PixInText = T.Ppi.value_or(Inputs.PixInText);
    Inputs.DirectionIndex = T.Direction;
    Inputs.Negative = T.Negative;
    Inputs.Sensors = T.Sensors;
    return Inputs;
}

inline std::vector<TWheelCase> WheelCases() {
    using enum TCaseSize;
    const struct {
        const char* Name;
        TCaseSize Size;
        TWheelType Type;
        int TrackCount;
        TTyped Entries;
    } Table[] = {
        // clang-format off
        {"unencoded_blank_track", Small, wtUnencoded, 3, {.Rows = {"36", "-", "60"}, .Ppi = "150"}},
        {"unencoded_large_blank_track", Full, wtUnencoded, 3,
         {.Rows = {"360", "-", "1024"}, .Ppi = "200"}},
        {"index", Small, wtIndex, 2, {.Rows = {"24"}, .Ppi = "120"}},
        {"index_large", Full, wtIndex, 4, {.Rows = {"64"}, .OD = "1.5", .ID = "0.25", .Ppi = "300"}},
        {"quadrature_negative", Small, wtQuadrature, 2,
         {.Rows = {"20"}, .Ppi = "150", .Negative = true}},
        {"quadrature_large_negative", Full, wtQuadrature, 2,
         {.Rows = {"500"}, .OD = "3.25", .Ppi = "200", .Negative = true}},
        {"gray_ccw", Small, wtGray, 5, {.Ppi = "150", .Direction = drIncrCCW}},
        {"gray_large_ccw", Full, wtGray, 8, {.Ppi = "150", .Direction = drIncrCCW}},
        {"binary", Full, wtBinary, 4, {.OD = "1.5", .ID = "0.3", .Ppi = "99"}},
        {"binary_ccw", Small, wtBinary, 4,
         {.OD = "1.5", .ID = "0.3", .Ppi = "200", .Direction = drIncrCCW}},
        {"custom_negative_blank", Small, wtCustom, 3,
         {.Rows = {"110100111000101", "-", "10"}, .Ppi = "150", .Negative = true}},
        {"custom_long_string_blank", Full, wtCustom, 4,
         {.Rows = {LongCustomString(), "10", "-", "0001"}, .Ppi = "150", .Negative = true}},
        // 301 pixels a side: rows that end inside a byte.
        {"custom_odd_side", Small, wtCustom, 2,
         {.Rows = {"1", "0110"}, .OD = "1.0", .ID = "0.3", .Ppi = "301"}},
        // Seven sensors read track 1 as a single-track Gray code; track 2 is free.
        {"custom_stgc_7_sensors", Full, wtCustom, 2,
         {.Rows = {std::string(StgcCodeFor(7)->Cells), "1100"}, .Ppi = "300", .Sensors = 7}},
        // Half typed, as the window may hold it when it closes.
        {"custom_unfinished", Unfinished, wtCustom, 2, {.Rows = {"1101x"}, .OD = "2.", .ID = ""}},
        // clang-format on
    };
    std::vector<TWheelCase> Cases;
    for (const auto& Row : Table) {
        const TWheelInputs Inputs = Typed(Row.Type, Row.TrackCount, Row.Entries);
        const bool Draws = Row.Size != Unfinished;
        Cases.push_back({Row.Name, Inputs, Row.Size, Draws ? ValidDesign(Inputs) : TWheelDesign()});
    }
    return Cases;
}

// The cases of one size, in catalogue order.
inline std::vector<TWheelCase> WheelCases(TCaseSize Size) {
    std::vector<TWheelCase> Cases;
    for (TWheelCase& Case : WheelCases())
        if (Case.Size == Size) Cases.push_back(std::move(Case));
    return Cases;
}

inline TWheelCase WheelCase(std::string_view Name) {
    for (TWheelCase& Case : WheelCases())
        if (Case.Name == Name) return std::move(Case);
    throw std::invalid_argument("no wheel case " + std::string(Name));
}

}  // namespace pulsedisc::testing
