#include "uValidation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "uErrors.h"
#include "uNumberText.h"
#include "uPrintable.h"
#include "uStgcCodes.h"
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
        NoCode[k] = Rows.Rows[k].NoCode == TRowNoCode::Optional && Inputs.NoCode[k];
    return NoCode;
}

bool IsContinuationByte(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that starts with Lead, or 1 for a byte that
// starts none.
std::size_t SequenceLength(char Lead) {
    const auto Byte = static_cast<unsigned char>(Lead);
    if (Byte >= 0xF0 && Byte <= 0xF4) return 4;
    if (Byte >= 0xE0) return Byte <= 0xEF ? 3 : 1;
    if (Byte >= 0xC2) return 2;
    return 1;
}

// The first character of Text other than "1" and "0". Every byte before it is
// one of those, so its place in characters is its byte offset plus one.
std::optional<TTrackFault> FirstWrongCharacter(const std::string& Text, int Track) {
    const std::size_t i = Text.find_first_not_of("01");
    if (i == std::string::npos) return std::nullopt;
    std::size_t Length = SequenceLength(Text[i]);
    if (i + Length > Text.size()) Length = 1;
    for (std::size_t j = 1; j < Length; ++j)
        if (!IsContinuationByte(Text[i + j])) Length = 1;
    return TTrackFault{Track, TTrackFaultKind::NotABit, i, i + 1, Text.substr(i, Length)};
}

// The entries of the rows the user types into: every cell count a number, and
// the custom strings, of which at least one is given, all given and made of "1"
// and "0" only. Rows the program fills are not checked. A bad count is the
// fault at once; among the strings, the first row that is empty or holds a
// wrong character.
std::optional<TTrackFault> TrackRowsFault(const TWheelInputs& Inputs, const TTrackRows& Rows,
                                          int32_t n, const TTrackArray<bool>& NoCode) {
    const auto& Texts = Inputs.TrackTexts;
    auto Typed = [&](int k, TRowEntry Entry) { return Rows.Rows[k].Entry == Entry && !NoCode[k]; };
    std::optional<TTrackFault> StringFault;
    for (int k = 1; k <= n; ++k) {
        if (Typed(k, TRowEntry::CellCount) && !TextToInt(Texts[k]))
            return TTrackFault{
                k, Texts[k].empty() ? TTrackFaultKind::Missing : TTrackFaultKind::NotACount};
        if (!Typed(k, TRowEntry::TrackString) || StringFault) continue;
        if (Texts[k].empty())
            StringFault = TTrackFault{k, TTrackFaultKind::Missing};
        else
            StringFault = FirstWrongCharacter(Texts[k], k);
    }
    return StringFault;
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

namespace {

// A wrong character as it can be shown on one line: escaped as every message
// escapes control characters, a byte that starts no character as "\xHH", and
// any other character but printable ASCII followed by its code point, since it
// may be invisible (a no-break space).
std::string ShownCharacter(const std::string& Bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto Lead = static_cast<unsigned char>(Bytes[0]);
    if (Bytes.size() == 1 && Lead >= 0x80) {
        char Escape[8];
        std::snprintf(Escape, sizeof Escape, "'\\x%02x'", Lead);
        return Escape;
    }
    const std::string Shown = Printable(Bytes);
    if (Bytes.size() == 1 || Shown != Bytes) return "'" + Shown + "'";
    // A whole UTF-8 sequence of 2 to 4 bytes.
    uint32_t Code = Lead & (0x7F >> Bytes.size());
    for (std::size_t i = 1; i < Bytes.size(); ++i)
        Code = (Code << 6) | (static_cast<unsigned char>(Bytes[i]) & 0x3F);
    std::string Number;
    int Digits = 4;  // U+00A0, U+1F600
    while (Code >> (4 * Digits))
        ++Digits;
    for (int Shift = 4 * (Digits - 1); Shift >= 0; Shift -= 4)
        Number += Hex[(Code >> Shift) & 15];
    return "'" + Bytes + "' (U+" + Number + ")";
}

}  // namespace

std::string TrackFaultText(const TTrackFault& Fault) {
    const std::string Track = "Track " + std::to_string(Fault.Track);
    switch (Fault.Kind) {
        case TTrackFaultKind::Missing:
            return Track + " is empty.";
        case TTrackFaultKind::NotACount:
            return Track + ": the number of cells is not a whole number.";
        case TTrackFaultKind::NoCells:
            return Track + ": the number of cells must be 1 or more.";
        case TTrackFaultKind::NotABit:
            return Track + ": character " + std::to_string(Fault.Position) + " is " +
                   ShownCharacter(Fault.Character) + "; a custom string holds only 1 and 0.";
        case TTrackFaultKind::NoWheelType:
            return "No wheel type is chosen, so no track has cells.";
        case TTrackFaultKind::NotSingleTrackCode: {
            std::string Text = Fault.Text;  // a sentence that starts in lower case
            if (!Text.empty() && Text[0] >= 'a' && Text[0] <= 'z') Text[0] = char(Text[0] - 32);
            return Text;
        }
    }
    return Track + ".";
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
    if (const std::optional<TTrackFault> Fault = TrackRowsFault(Inputs, Rows, n, NoCode)) {
        Report.SetTrackDataError(*Fault);
        return false;
    }

    Design = NewDesign(Inputs, *OD, *ID, *PixelsPerInch, n, Rows, NoCode);
    SetCellCounts(Design, Inputs.TrackTexts);
    for (int k = 1; k <= n; ++k) {
        if (!Design.Blank[k] && Design.CellCounts[k] < 1) {
            Report.SetTrackDataError(TTrackFault{
                k, Rows.TrackCount == 0 ? TTrackFaultKind::NoWheelType : TTrackFaultKind::NoCells});
            return false;
        }
    }
    if (const std::optional<int> Track = TrackWithTooManyCells(Design)) {
        Report.SetTooManyCellsError(*Track);
        return false;
    }
    BuildPatterns(Design, Inputs.TrackTexts);
    if (Inputs.Sensors != 0) {
        const std::string Fault =
            SensorFault(Inputs.WheelTypeIndex, Inputs.Sensors, Design.Patterns[1]);
        if (!Fault.empty()) {
            TTrackFault Track{1, TTrackFaultKind::NotSingleTrackCode};
            Track.Text = Fault;
            Report.SetTrackDataError(Track);
            return false;
        }
        Design.Sensors = Inputs.Sensors;
        Design.SensorCells = *StgcSensorCells(Inputs.Sensors, Design.CellCounts[1]);
    }
    return true;
}

const char* EditBoxLabel(int Box) {
    switch (Box) {
        case ebNumTracks:
            return "# of Tracks";
        case ebOD:
            return "Outer Dia";
        case ebID:
            return "Inner Dia";
        case ebPixIn:
            return "Pixels / In";
        default:
            return "Entry";
    }
}

namespace {

// Keeps the fault in words, line by line.
class TFaultLines : public TValidationReport {
public:
    explicit TFaultLines(int32_t WheelType) : FWheelType(WheelType) {}
    std::vector<std::string> Lines;

private:
    void SetEditBoxError(int Box, const std::string& Text) override {
        Lines.push_back(std::string(EditBoxLabel(Box)) + ": " + Text);
    }
    void SetIDGreaterError() override { Lines.push_back(IDGreaterText); }
    void SetTooLargeError() override { Lines.push_back(TooLargeText); }
    void SetTooSmallError() override { Lines.push_back(TooSmallText); }
    void SetTrackDataError(const TTrackFault& Fault) override {
        Lines.push_back(TrackDataText);
        Lines.push_back(TrackFaultText(Fault));
    }
    void SetTooManyCellsError(int Track) override {
        Lines.push_back(TooManyCellsText(Track, FWheelType));
    }

    int32_t FWheelType;
};

}  // namespace

std::vector<std::string> ValidationFault(const TWheelInputs& Inputs, TWheelDesign& Design) {
    TFaultLines Fault(Inputs.WheelTypeIndex);
    ValidateInputs(Inputs, Design, Fault);
    return std::move(Fault.Lines);
}

TWheelDesign ValidDesign(const TWheelInputs& Inputs) {
    TWheelDesign Design;
    const std::vector<std::string> Fault = ValidationFault(Inputs, Design);
    if (!Fault.empty()) {
        std::string Text = "wheel entries refused";
        for (const std::string& Line : Fault)
            Text += ": " + Line;
        RaiseError(TErrorKind::Entries, Text);
    }
    return Design;
}

}  // namespace pulsedisc
