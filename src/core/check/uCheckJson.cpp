#include "uCheckJson.h"

#include <cmath>

#include "uJsonText.h"
#include "uNumberText.h"

namespace pulsedisc {

namespace {

// Builds one JSON object at a time with two-space indentation.
class TJsonWriter {
public:
    void Open(const char Bracket) {
        FText += Bracket;
        FFirst = true;
        ++FDepth;
    }
    void Close(const char Bracket) {
        --FDepth;
        if (!FFirst) NewLine();
        FText += Bracket;
        FFirst = false;
    }
    // The name of the next member, or nothing for an array element.
    void Key(const char* Name) {
        Separate();
        if (Name) {
            String(Name);
            FText += ": ";
        }
    }
    void String(const std::string& Value) { FText += JsonString(Value); }
    void Raw(const std::string& Value) { FText += Value; }
    void Int(int64_t Value) { FText += std::to_string(Value); }
    void Number(double Value, int Decimals) {
        FText += std::isfinite(Value) ? FormatFixed(Value, 1, Decimals) : "null";
    }
    void Bool(bool Value) { FText += Value ? "true" : "false"; }

    void Member(const char* Name, const std::string& Value) { Key(Name), String(Value); }
    void Member(const char* Name, const char* Value) { Key(Name), String(Value); }
    void Member(const char* Name, int64_t Value) { Key(Name), Int(Value); }
    void Member(const char* Name, int Value) { Key(Name), Int(Value); }
    void Member(const char* Name, bool Value) { Key(Name), Bool(Value); }
    void Member(const char* Name, double Value, int Decimals) {
        Key(Name), Number(Value, Decimals);
    }
    void Null(const char* Name) { Key(Name), Raw("null"); }

    std::string Text() const { return FText + "\n"; }

private:
    void Separate() {
        if (!FFirst) FText += ',';
        FFirst = false;
        NewLine();
    }
    void NewLine() {
        FText += '\n';
        FText += std::string(size_t(FDepth) * 2, ' ');
    }
    std::string FText;
    bool FFirst = true;
    int FDepth = 0;
};

const char* StateName(TTrackState State) {
    switch (State) {
        case TTrackState::Ok:
            return "ok";
        case TTrackState::Blank:
            return "blank";
        case TTrackState::Wrong:
            return "wrong";
        case TTrackState::Unreadable:
            return "unreadable";
    }
    return "";
}

const char* CodeKindName(TCodeKind Kind) {
    switch (Kind) {
        case TCodeKind::Gray:
            return "gray";
        case TCodeKind::Binary:
            return "binary";
        case TCodeKind::Quadrature:
            return "quadrature";
        case TCodeKind::None:
            break;
    }
    return "";
}

void Narrowest(TJsonWriter& W, const std::string& Prefix, const TNarrowestRun& Run) {
    const std::string Px = Prefix + "_px", Um = Prefix + "_um", Deg = Prefix + "_deg";
    if (!Run.Found) {
        for (const std::string& Name : {Px, Um, Deg})
            W.Null(Name.c_str());
        return;
    }
    W.Member(Px.c_str(), Run.Pixels, 2);
    W.Member(Um.c_str(), Run.Micrometres, 1);
    W.Member(Deg.c_str(), Run.Angle, 3);
}

void Reading(TJsonWriter& W, const char* Name, const TTrackReading& R) {
    W.Key(Name);
    W.Open('{');
    W.Member("radius_px", R.Radius, 1);
    W.Member("cell_px", R.CellPixels, 2);
    W.Member("filled_runs", R.FilledRuns);
    W.Member("clear_runs", R.ClearRuns);
    Narrowest(W, "narrowest_filled", R.NarrowestFilled);
    Narrowest(W, "narrowest_clear", R.NarrowestClear);
    W.Member("duty", R.Duty, 4);
    W.Member("cells_wrong", R.CellsWrong);
    W.Close('}');
}

}  // namespace

const char* FindingKindName(TFindingKind Kind) {
    switch (Kind) {
        case TFindingKind::CellWrong:
            return "cell";
        case TFindingKind::Turned:
            return "turned";
        case TFindingKind::Mirrored:
            return "mirrored";
        case TFindingKind::Unreadable:
            return "unreadable";
        case TFindingKind::NotBlank:
            return "not-blank";
        case TFindingKind::CodeGlitch:
            return "glitch";
        case TFindingKind::CodeOrder:
            return "order";
        case TFindingKind::Direction:
            return "direction";
        case TFindingKind::Phase:
            return "phase";
        case TFindingKind::NarrowRun:
            return "narrow";
        case TFindingKind::PrinterDot:
            return "printer-dot";
        case TFindingKind::DutyCycle:
            return "duty";
    }
    return "";
}

std::string CheckReportJson(const TCheckReport& Report) {
    TJsonWriter W;
    W.Open('{');
    W.Member("format", "pulsedisc-check");
    W.Member("version", CheckJsonVersion);
    W.Member("reads_as_designed", Report.ReadsAsDesigned());
    W.Member("faults", Report.Faults());
    W.Member("warnings", Report.Warnings());
    W.Member("side_px", int64_t(Report.Side));
    W.Member("um_per_px", Report.MicrometresPerPixel, 3);
    if (Report.PrinterDpi > 0)
        W.Member("printer_dpi", int64_t(Report.PrinterDpi));
    else
        W.Null("printer_dpi");

    W.Key("tracks");
    W.Open('[');
    for (const TTrackCheck& T : Report.Tracks) {
        W.Key(nullptr);
        W.Open('{');
        W.Member("track", T.Track);
        W.Member("state", StateName(T.State));
        W.Member("reason", T.Reason);
        W.Member("cells", int64_t(T.Cells));
        W.Member("filled_cells", int64_t(T.FilledCells));
        W.Member("designed_duty", T.DesignedDuty, 4);
        W.Member("offset_deg", T.Offset, 3);
        Reading(W, "mid", T.Mid);
        Reading(W, "inner", T.Inner);
        W.Close('}');
    }
    W.Close(']');

    const TCodeCheck& C = Report.Code;
    if (C.Kind == TCodeKind::None) {
        W.Null("code");
    } else {
        W.Key("code");
        W.Open('{');
        W.Member("kind", CodeKindName(C.Kind));
        W.Member("read", C.Read);
        W.Member("ok", C.Ok);
        W.Member("positions", int64_t(C.Positions));
        W.Member("positions_read", int64_t(C.PositionsRead));
        W.Member("glitches", int64_t(C.Glitches));
        W.Member("out_of_order", int64_t(C.OutOfOrder));
        if (C.Kind == TCodeKind::Quadrature && C.Read) {
            W.Member("phase_deg", C.Phase, 2);
            W.Member("designed_phase_deg", C.DesignedPhase, 1);
        } else {
            W.Null("phase_deg");
            W.Null("designed_phase_deg");
        }
        W.Member("summary", C.Summary);
        W.Close('}');
    }

    W.Key("findings");
    W.Open('[');
    for (const TCheckFinding& F : Report.Findings) {
        W.Key(nullptr);
        W.Open('{');
        W.Member("severity", F.Severity == TSeverity::Fault ? "fault" : "warning");
        W.Member("kind", FindingKindName(F.Kind));
        W.Member("track", F.Track);
        W.Member("angle_deg", F.Angle, 3);
        W.Member("radius_px", F.Radius, 1);
        W.Member("text", F.Text);
        W.Close('}');
    }
    W.Close(']');
    W.Close('}');
    return W.Text();
}

}  // namespace pulsedisc
