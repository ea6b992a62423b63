// The track rows: for a wheel type and a track count, which rows the window
// shows, which the user types into, which the program fills in, which may be
// left blank, and the fixed texts. The window applies these rules to its
// controls, the command line checks its options against them and validation
// reads the entries through them, so all three agree by construction.
#pragma once

#include <cstdint>
#include <string_view>

#include "uWheelDesign.h"
#include "uWheelInputs.h"

namespace pulsedisc {

// What a row's track box holds.
enum class TRowEntry {
    None,         // no track box: the row is unused, or its track has no entry of its own
    CellCount,    // the user types the track's cell count
    TrackString,  // the user types the track's cells, "1" filled and "0" clear
    FixedCount,   // the program shows the track's cell count, read-only
};

// A row's "No Code" box.
enum class TRowNoCode {
    Hidden,
    Locked,    // shown, unticked and disabled
    Optional,  // the user may tick it to leave the track blank
};

struct TTrackRow {
    TRowEntry Entry = TRowEntry::None;
    TRowNoCode NoCode = TRowNoCode::Hidden;
    std::string_view FixedText;  // TRowEntry::FixedCount: the count shown
    bool AlwaysBlank = false;    // a track the wheel type leaves blank whatever is ticked
};

struct TTrackRows {
    // The count the rows are set up for: the typed count, raised to 2 for the
    // wheel types that need two tracks; 0 when no row is shown (a count outside
    // 1 to 8, or no wheel type chosen).
    int32_t TrackCount = 0;
    // The rows whose No Code box takes effect; both 0 when there are none.
    int32_t FirstOptionalRow = 0;
    int32_t LastOptionalRow = 0;
    // Whether the wheel type has tracks the user may leave blank at all.
    bool BlankTracksAllowed = false;
    // Index and quadrature wheels: "Code Track" stands in row 1's No Code
    // column and SecondLabel in row 2's; empty otherwise.
    std::string_view SecondLabel;
    bool DirectionEnabled = false;  // the direction choice means something
    TTrackArray<TTrackRow> Rows;
};

inline constexpr std::string_view CodeTrackLabel = "Code Track";
inline constexpr std::string_view IndexTrackLabel = "Index Track";
inline constexpr std::string_view SecondCodeTrackLabel = "  Code Track";

// The rows of WheelType (a TWheelType, -1 for none) with a typed count of
// TrackCount tracks.
TTrackRows TrackRowsFor(int32_t WheelType, int32_t TrackCount);

// The entries as the window holds them once it has set its rows up for them,
// as when a design is opened: the count raised where the wheel type needs two
// tracks, the program's counts in the fixed rows, texts kept only in the rows
// the user types into and ticks only where a row may be blank, a ticked row
// empty, and no row at all for a count that cannot be read.
TWheelInputs InputsInRows(const TWheelInputs& Inputs);

}  // namespace pulsedisc
