/*
 * Holds the tables of wheel-type names and cell-count texts, each filled once at static
 * initialisation.
 */
#include "uWheelDesign.h"

namespace pulsedisc {

// Values counts from 0 while TTrackArray counts from 1, so track i takes Values[i - 1]: track 1
// gets "256", track 8 "2".
const TTrackArray<std::string_view> CellCountTexts = [] {
    TTrackArray<std::string_view> Texts;
    const std::string_view Values[MaxTracks] = {"256", "128", "64", "32", "16", "8", "4", "2"};
    for (int i = 1; i <= MaxTracks; ++i)
        Texts[i] = Values[i - 1];
    return Texts;
}();

const std::array<std::string_view, 6> WheelTypeNames = {"UNC", "IDX", "TWO", "GRA", "BIN", "CUS"};
const std::array<std::string_view, 6> WheelTypeKeys = {"unencoded", "index",  "quadrature",
                                                       "gray",      "binary", "custom"};

}  // namespace pulsedisc
