// The rules of the track rows as one table: for a wheel type and a typed track
// count, what each row shows. The core's rules, the window's rows and the
// command line's options are all checked against this same table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uWheelDesign.h"

namespace pulsedisc::test {

struct TTrackRowCase {
    const char* Name;
    int32_t Type;   // -1: no wheel type chosen
    int32_t Count;  // as typed
    int32_t Rows;   // the count the rows are set up for; 0: no row shown
    // One character per row from row 1, up to Rows:
    const char* Entries;  // '.' no track box, 'c' a cell count, 's' a track string, 'f' fixed
    const char* NoCodes;  // '.' hidden, 'l' shown and locked, 'o' the user may tick it
    const char* Fixed;    // the fixed rows' texts, joined by ','
    int32_t FirstOptional, LastOptional;
    const char* SecondLabel;  // the label beside row 2, "" when none
    bool Direction;           // the direction choice is enabled
};

inline const std::vector<TTrackRowCase>& TrackRowCases() {
    static const std::vector<TTrackRowCase> Cases = {
        // clang-format off
        {"unencoded 0", wtUnencoded, 0, 0, "", "", "", 0, 0, "", false},
        {"unencoded 1", wtUnencoded, 1, 1, "c", "l", "", 0, 0, "", false},
        {"unencoded 2", wtUnencoded, 2, 2, "cc", "lo", "", 2, 2, "", false},
        {"unencoded 3", wtUnencoded, 3, 3, "ccc", "loo", "", 2, 3, "", false},
        {"unencoded 8", wtUnencoded, 8, 8, "cccccccc", "looooooo", "", 2, 8, "", false},
        {"unencoded 9", wtUnencoded, 9, 0, "", "", "", 0, 0, "", false},
        {"index 0", wtIndex, 0, 0, "", "", "", 0, 0, "", false},
        {"index 1", wtIndex, 1, 2, "c.", "..", "", 0, 0, "Index Track", false},
        {"index 2", wtIndex, 2, 2, "c.", "..", "", 0, 0, "Index Track", false},
        {"index 4", wtIndex, 4, 4, "c...", "..ll", "", 3, 4, "Index Track", false},
        {"index 8", wtIndex, 8, 8, "c.......", "..llllll", "", 3, 8, "Index Track", false},
        {"index 9", wtIndex, 9, 0, "", "", "", 0, 0, "", false},
        {"quadrature 0", wtQuadrature, 0, 0, "", "", "", 0, 0, "", false},
        {"quadrature 1", wtQuadrature, 1, 2, "c.", "..", "", 0, 0, "  Code Track", false},
        {"quadrature 2", wtQuadrature, 2, 2, "c.", "..", "", 0, 0, "  Code Track", false},
        {"quadrature 8", wtQuadrature, 8, 8, "c.......", "..llllll", "", 3, 8, "  Code Track", false},
        {"quadrature 9", wtQuadrature, 9, 0, "", "", "", 0, 0, "", false},
        {"gray 0", wtGray, 0, 0, "", "", "", 0, 0, "", false},
        {"gray 1", wtGray, 1, 2, "ff", "..", "4,2", 0, 0, "", true},
        {"gray 2", wtGray, 2, 2, "ff", "..", "4,2", 0, 0, "", true},
        {"gray 3", wtGray, 3, 3, "fff", "...", "8,4,2", 0, 0, "", true},
        {"gray 8", wtGray, 8, 8, "ffffffff", "........", "256,128,64,32,16,8,4,2", 0, 0, "", true},
        {"gray 9", wtGray, 9, 0, "", "", "", 0, 0, "", false},
        {"binary 0", wtBinary, 0, 0, "", "", "", 0, 0, "", false},
        {"binary 1", wtBinary, 1, 2, "ff", "..", "4,2", 0, 0, "", true},
        {"binary 2", wtBinary, 2, 2, "ff", "..", "4,2", 0, 0, "", true},
        {"binary 8", wtBinary, 8, 8, "ffffffff", "........", "256,128,64,32,16,8,4,2", 0, 0, "", true},
        {"binary 9", wtBinary, 9, 0, "", "", "", 0, 0, "", false},
        {"custom 0", wtCustom, 0, 0, "", "", "", 0, 0, "", false},
        {"custom 1", wtCustom, 1, 1, "s", "l", "", 0, 0, "", false},
        {"custom 2", wtCustom, 2, 2, "ss", "lo", "", 2, 2, "", false},
        {"custom 3", wtCustom, 3, 3, "sss", "loo", "", 2, 3, "", false},
        {"custom 8", wtCustom, 8, 8, "ssssssss", "looooooo", "", 2, 8, "", false},
        {"custom 9", wtCustom, 9, 0, "", "", "", 0, 0, "", false},
        {"no wheel type", wtNone, 2, 0, "", "", "", 0, 0, "", false},
        // clang-format on
    };
    return Cases;
}

// Row k's character of a per-row column; '.' beyond the rows given.
inline char RowChar(const char* Column, int k) {
    const std::string Text(Column);
    return k <= int(Text.size()) ? Text[size_t(k - 1)] : '.';
}

// The fixed texts by row: "" for rows that are not fixed.
inline std::vector<std::string> FixedTexts(const TTrackRowCase& Case) {
    std::vector<std::string> Texts(MaxTracks + 1);
    std::string Rest = Case.Fixed;
    for (int k = 1; k <= Case.Rows; ++k) {
        if (RowChar(Case.Entries, k) != 'f') continue;
        const size_t Comma = Rest.find(',');
        Texts[size_t(k)] = Rest.substr(0, Comma);
        Rest = Comma == std::string::npos ? "" : Rest.substr(Comma + 1);
    }
    return Texts;
}

}  // namespace pulsedisc::test
