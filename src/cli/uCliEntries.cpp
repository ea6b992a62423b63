#include "uCliEntries.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "uDesignFile.h"
#include "uErrors.h"
#include "uNumberText.h"
#include "uTrackRows.h"

namespace pulsedisc {

namespace {

// Overloaded lambdas for std::visit.
template <typename... TCases>
struct TOverloaded : TCases... {
    using TCases::operator()...;
};
template <typename... TCases>
TOverloaded(TCases...) -> TOverloaded<TCases...>;

std::string TracksText(int n) {
    return std::to_string(n) + (n == 1 ? " track" : " tracks");
}

// The rows as the window sets them up for the wheel type and track count, with the
// user's entries put into the rows the window lets the user edit.
void SetUpTrackRows(TWheelInputs& Inputs, const std::vector<TTrackOption>& Tracks,
                    const std::vector<int>& NoCodes) {
    const std::optional<int32_t> Count = TextToInt(Inputs.NumTracksText);
    const TTrackRows Rows = TrackRowsFor(Inputs.WheelTypeIndex, Count.value_or(0));
    // For a count it cannot use the window shows no rows; validation names the fault.
    if (Rows.TrackCount == 0) return;
    const int n = Rows.TrackCount;
    Inputs.NumTracksText = std::to_string(n);

    for (const int Row : NoCodes) {
        const std::string Option = "--no-code " + std::to_string(Row);
        if (!Rows.BlankTracksAllowed)
            RaiseError(TErrorKind::Usage,
                       Option + ": only unencoded and custom wheels have tracks that can be blank");
        if (Row > n) RaiseError(TErrorKind::Usage, Option + ": the wheel has " + TracksText(n));
        if (Rows.Rows[Row].NoCode != TRowNoCode::Optional)
            RaiseError(TErrorKind::Usage, Option + ": the outer track is always coded");
        Inputs.NoCode[Row] = true;
    }
    for (const TTrackOption& Track : Tracks) {
        const std::string Option = "--track " + std::to_string(Track.Row);
        const TTrackRow& Row = Rows.Rows[Track.Row];
        if (Track.Row > n)
            RaiseError(TErrorKind::Usage, Option + ": the wheel has " + TracksText(n));
        if (Row.Entry == TRowEntry::FixedCount)
            RaiseError(TErrorKind::Usage,
                       Option + ": the cell counts of Gray and binary wheels are fixed");
        if (Row.Entry == TRowEntry::None)
            RaiseError(TErrorKind::Usage,
                       Option + ": index and quadrature wheels take their cell count from track 1");
        if (std::find(NoCodes.begin(), NoCodes.end(), Track.Row) != NoCodes.end())
            RaiseError(TErrorKind::Usage, Option + ": the track is also given --no-code");
        Inputs.NoCode[Track.Row] = false;  // a design's tick gives way to the entry
        Inputs.TrackTexts[Track.Row] = Track.Text;
    }
    for (int k = 1; k <= n; ++k)
        if (Rows.Rows[k].Entry == TRowEntry::FixedCount)
            Inputs.TrackTexts[k] = std::string(Rows.Rows[k].FixedText);
}

}  // namespace

TWheelInputs RequestedInputs(const TCliRequest& Request) {
    const TEntryOptions& Entries = Request.Entries;
    const bool OverDesign = !Request.DesignPath.empty();
    TWheelInputs Inputs =
        OverDesign ? InputsInRows(ReadDesignFile(Request.DesignPath)) : TWheelInputs();
    const TWheelInputs Design = Inputs;
    for (const TEntryField& Field : Entries.Given)
        std::visit(TOverloaded{
                       [&](TExportStyle TArtworkOptions::*Member) {
                           Inputs.Artwork.*Member = Entries.Values.Artwork.*Member;
                       },
                       [&](double TArtworkOptions::*Member) {
                           Inputs.Artwork.*Member = Entries.Values.Artwork.*Member;
                       },
                       [&](bool TArtworkOptions::*Member) {
                           Inputs.Artwork.*Member = Entries.Values.Artwork.*Member;
                       },
                       [&](std::string TArtworkOptions::*Member) {
                           Inputs.Artwork.*Member = Entries.Values.Artwork.*Member;
                       },
                       [&](auto Member) { Inputs.*Member = Entries.Values.*Member; },
                   },
                   Field);
    // The artwork style asked for over a design drops the exact style's offset
    // and kerf, unless they are given too.
    if (Inputs.Artwork.Style != TExportStyle::Exact) {
        auto Given = [&](double TArtworkOptions::*Member) {
            return std::find(Entries.Given.begin(), Entries.Given.end(), TEntryField(Member)) !=
                   Entries.Given.end();
        };
        for (double TArtworkOptions::*Member :
             {&TArtworkOptions::EdgeOffsetMicrons, &TArtworkOptions::KerfMicrons})
            if (!Given(Member)) Inputs.Artwork.*Member = 0;
        if (std::find(Entries.Given.begin(), Entries.Given.end(),
                      TEntryField(&TArtworkOptions::Slotted)) == Entries.Given.end())
            Inputs.Artwork.Slotted = false;
    }
    // Over a design, a wheel type or track count other than the design's starts
    // the rows afresh, as choosing them does in the window.
    if (OverDesign && (Inputs.WheelTypeIndex != Design.WheelTypeIndex ||
                       TextToInt(Inputs.NumTracksText) != TextToInt(Design.NumTracksText))) {
        Inputs.TrackTexts = {};
        Inputs.NoCode = {};
        // The code went with the rows: a wheel of another type has no sensors.
        if (Inputs.WheelTypeIndex != wtCustom) Inputs.Sensors = 0;
    }
    SetUpTrackRows(Inputs, Entries.Tracks, Entries.NoCodes);
    if (OverDesign) Inputs = InputsInRows(Inputs);
    return Inputs;
}

}  // namespace pulsedisc
