/*
 * Works out, from a wheel type and a typed track count, how the track rows are set up: what each
 * row's box holds, which No Code boxes count, any fixed counts and the count after raising.
 * InputsInRows parses the typed count, asks TrackRowsFor for the rows, then keeps each row's text
 * and tick only where those rows allow them.
 */
#include "uTrackRows.h"

#include <optional>

#include "uNumberText.h"

namespace pulsedisc {

TTrackRows TrackRowsFor(int32_t WheelType, int32_t TrackCount) {
    TTrackRows R;
    // A count outside 1 to MaxTracks leaves TrackCount at 0, which callers read as no rows shown.
    if (TrackCount < 1 || TrackCount > MaxTracks) return R;
    int32_t n = TrackCount;
    switch (WheelType) {
        case wtUnencoded:
        case wtCustom:
            R.BlankTracksAllowed = true;
            if (n > 1) {
                R.FirstOptionalRow = 2;
                R.LastOptionalRow = n;
            }
            for (int k = 1; k <= n; ++k) {
                R.Rows[k].Entry =
                    WheelType == wtCustom ? TRowEntry::TrackString : TRowEntry::CellCount;
                R.Rows[k].NoCode =
                    k == 1 ? TRowNoCode::Locked : TRowNoCode::Optional;  // the outer track is coded
            }
            break;
        case wtIndex:
        case wtQuadrature:
            // Both code tracks take their count from row 1; the tracks further
            // in are blank.
            n = std::max(n, 2);
            if (n > 2) {
                R.FirstOptionalRow = 3;
                R.LastOptionalRow = n;
            }
            R.Rows[1].Entry = TRowEntry::CellCount;
            for (int k = 3; k <= n; ++k) {
                R.Rows[k].NoCode = TRowNoCode::Locked;
                R.Rows[k].AlwaysBlank = true;
            }
            R.SecondLabel = WheelType == wtIndex ? IndexTrackLabel : SecondCodeTrackLabel;
            break;
        case wtGray:
        case wtBinary:
            n = std::max(n, 2);
            for (int k = 1; k <= n; ++k) {
                R.Rows[k].Entry = TRowEntry::FixedCount;
                // Track k on n tracks takes entry k + MaxTracks - n, so the innermost track always
                // gets the last entry: with n = 3 and 8 entries, tracks 1 to 3 read entries 6 to
                // 8.
                R.Rows[k].FixedText = CellCountTexts[k + MaxTracks - n];
            }
            R.DirectionEnabled = true;
            break;
        default:
            return R;  // no wheel type chosen: no rows
    }
    R.TrackCount = n;
    return R;
}

TWheelInputs InputsInRows(const TWheelInputs& Inputs) {
    TWheelInputs Held = Inputs;
    // Starting from empty texts and ticks means rows outside the layout keep nothing.
    Held.TrackTexts = {};
    Held.NoCode = {};
    const std::optional<int32_t> Count = TextToInt(Inputs.NumTracksText);
    // An unreadable count or no rows leaves the entries with no texts or ticks at all.
    if (!Count) return Held;
    const TTrackRows Rows = TrackRowsFor(Inputs.WheelTypeIndex, *Count);
    if (Rows.TrackCount == 0) return Held;
    // A count raised to 2 shows the raised number, as the window would.
    if (Rows.TrackCount != *Count) Held.NumTracksText = std::to_string(Rows.TrackCount);
    for (int k = 1; k <= Rows.TrackCount; ++k) {
        const TTrackRow& Row = Rows.Rows[k];
        if (Row.Entry == TRowEntry::FixedCount)
            Held.TrackTexts[k] = std::string(Row.FixedText);
        else if (Row.Entry != TRowEntry::None)
            Held.TrackTexts[k] = Inputs.TrackTexts[k];
        if (Row.NoCode == TRowNoCode::Optional && Inputs.NoCode[k]) {
            Held.NoCode[k] = true;
            Held.TrackTexts[k].clear();
        }
    }
    return Held;
}

}  // namespace pulsedisc
