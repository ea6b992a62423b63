#include "uValidation.h"

#include <optional>

#include "uErrors.h"
#include "uNumberText.h"
#include "uTrackPatterns.h"
#include "uTrackRows.h"

namespace pulsedisc {

namespace {

// The 32-bit float nearest 0.1, so that an entry of "0.1" itself is refused.
constexpr float MinDiameter = 0.1f;

// The No Code ticks that take effect: only those of the optional rows. Any
// other tick cannot come from the window and is ignored, so a track the design
// needs is never blank.
TTrackArray<bool> EffectiveNoCode(const TWheelInputs& Inputs, const TTrackRows& Rows, int32_t n) {
    TTrackArray<bool> NoCode;
    for (int k = 1; k <= n; ++k)
        NoCode[k] = Rows.Rows[k].NoCode == rnOptional && Inputs.NoCode[k];
    return NoCode;
}

bool IsOneOrZero(char C) {
    return C == '0' || C == '1';
}

// The entries of the rows the user types into: every cell count a number, and
// the custom strings, of which at least one is given, all given and made of "1"
// and "0" only. Rows the program fills are not checked.
bool TrackRowsValid(const TWheelInputs& Inputs, const TTrackRows& Rows, int32_t n,
                    const TTrackArray<bool>& NoCode) {
    const auto& Texts = Inputs.TrackTexts;
    auto Typed = [&](int k, TRowEntry Entry) { return Rows.Rows[k].Entry == Entry && !NoCode[k]; };
    bool AnyString = false, AllStrings = true, OnlyBits = true, HasStrings = false;
    for (int k = 1; k <= n; ++k) {
        if (Typed(k, reCellCount) && !TextToInt(Texts[k])) return false;
        if (!Typed(k, reTrackString)) continue;
        HasStrings = true;
        AnyString = AnyString || !Texts[k].empty();
        AllStrings = AllStrings && !Texts[k].empty();
        for (char C : Texts[k])
            OnlyBits = OnlyBits && IsOneOrZero(C);
    }
    return !HasStrings || (AnyString && AllStrings && OnlyBits);
}

// The record from scratch, before any cell is counted.
TWheelDesign NewDesign(const TWheelInputs& Inputs, float OD, float ID, int32_t PixelsPerInch,
                       int32_t n, const TTrackRows& Rows, const TTrackArray<bool>& NoCode) {
    TWheelDesign Design;
    Design.WheelType = Inputs.WheelTypeIndex;
    Design.TrackCount = n;
    Design.OuterDiameter = OD;
    Design.InnerDiameter = ID;
    Design.PixelsPerInch = PixelsPerInch;
    Design.Direction = Inputs.DirectionIndex;
    Design.Negative = Inputs.Negative;
    for (int k = 1; k <= n; ++k)
        Design.Blank[k] = NoCode[k] || Rows.Rows[k].AlwaysBlank;
    return Design;
}

// The bound on a track's cells as the user types it: a quadrature count is
// doubled into pattern cells.
int32_t TypedCellBound(int32_t WheelType) {
    return WheelType == wtQuadrature ? MaxTrackCells / 2 : MaxTrackCells;
}

// The first coded track whose cells exceed the bound, or none. Runs before the
// patterns are built, so a pasted 2147483647 never reaches an allocation.
std::optional<int> TrackWithTooManyCells(const TWheelDesign& Design) {
    const int32_t Bound = TypedCellBound(Design.WheelType);
    for (int k = 1; k <= Design.TrackCount; ++k)
        if (!Design.Blank[k] && Design.CellCounts[k] > Bound) return k;
    return std::nullopt;
}

}  // namespace

std::string TooManyCellsText(int Track, int32_t WheelType) {
    std::string Text = "Track " + std::to_string(Track) + " has too many cells.  The most is " +
                       std::to_string(TypedCellBound(WheelType));
    if (WheelType == wtQuadrature) Text += " (each becomes two)";
    return Text + ".";
}

bool ValidateInputs(const TWheelInputs& Inputs, TWheelDesign& Design, TValidationReport& Report) {
    // Up to the track rows nothing is written: the record survives any fault.
    const std::optional<float> OD = TextToFloat(Inputs.ODText);
    if (!OD || !(*OD > MinDiameter)) {
        Report.SetEditBoxError(ebOD, ODErrorText);
        return false;
    }
    const std::optional<float> ID = TextToFloat(Inputs.IDText);
    if (!ID || !(*ID > MinDiameter)) {
        Report.SetEditBoxError(ebID, IDErrorText);
        return false;
    }
    if (!(*OD > *ID)) {
        Report.SetIDGreaterError();
        return false;
    }
    const std::optional<int32_t> PixelsPerInch = TextToInt(Inputs.PixInText);
    if (!PixelsPerInch || *PixelsPerInch <= 0) {
        Report.SetEditBoxError(ebPixIn, PixInErrorText);
        return false;
    }
    if (ImageSideValue(*PixelsPerInch, *OD) > MaxImageSide) {
        Report.SetTooLargeError();
        return false;
    }
    if (ImageSideValue(*PixelsPerInch, *OD) < MinImageSide) {
        Report.SetTooSmallError();
        return false;
    }
    const std::optional<int32_t> TrackCount = TextToInt(Inputs.NumTracksText);
    if (!TrackCount || *TrackCount < 1 || *TrackCount > MaxTracks) {
        Report.SetEditBoxError(ebNumTracks, NumTracksErrorText);
        return false;
    }
    const int32_t n = *TrackCount;
    const TTrackRows Rows = TrackRowsFor(Inputs.WheelTypeIndex, n);
    const TTrackArray<bool> NoCode = EffectiveNoCode(Inputs, Rows, n);
    if (!TrackRowsValid(Inputs, Rows, n, NoCode)) {
        Report.SetTrackDataError();
        return false;
    }

    Design = NewDesign(Inputs, *OD, *ID, *PixelsPerInch, n, Rows, NoCode);
    SetCellCounts(Design, Inputs.TrackTexts);
    for (int k = 1; k <= n; ++k) {
        if (!Design.Blank[k] && Design.CellCounts[k] < 1) {
            Report.SetTrackDataError();
            return false;
        }
    }
    if (const std::optional<int> Track = TrackWithTooManyCells(Design)) {
        Report.SetTooManyCellsError(*Track);
        return false;
    }
    BuildPatterns(Design, Inputs.TrackTexts);
    return true;
}

namespace {

// Turns the first fault into an exception naming it.
class TThrowingReport : public TValidationReport {
public:
    explicit TThrowingReport(int32_t WheelType) : FWheelType(WheelType) {}
    void SetEditBoxError(int, const std::string& Text) override { Fail(Text); }
    void SetIDGreaterError() override { Fail(IDGreaterText); }
    void SetTooLargeError() override { Fail(TooLargeText); }
    void SetTooSmallError() override { Fail(TooSmallText); }
    void SetTrackDataError() override { Fail(TrackDataText); }
    void SetTooManyCellsError(int Track) override { Fail(TooManyCellsText(Track, FWheelType)); }

private:
    [[noreturn]] static void Fail(const std::string& Text) {
        throw TError(TErrorKind::Entries, "wheel entries refused: " + Text);
    }
    int32_t FWheelType;
};

}  // namespace

TWheelDesign ValidDesign(const TWheelInputs& Inputs) {
    TWheelDesign Design;
    TThrowingReport Report(Inputs.WheelTypeIndex);
    ValidateInputs(Inputs, Design, Report);
    return Design;
}

}  // namespace pulsedisc
