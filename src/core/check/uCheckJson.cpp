/*
 * Turns a check report into one JSON object whose keys keep the order they are written in.
 * CheckReportJson writes the report's own figures, then hands each part to a helper: ScanObject,
 * Track for each track (which calls Edges and Reading, and Reading calls Narrowest), Code, Edges
 * for all tracks together, and Finding for each finding. Most fractional figures pass through
 * Rounded. A part that does not exist is written as null rather than left out, so each object
 * keeps its keys.
 */
#include "uCheckJson.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "uNumberText.h"

namespace pulsedisc {

namespace {

using TJson = nlohmann::ordered_json;  // the fields in the order written

// Value rounded to Decimals as the text report rounds it (half away from zero),
// or null when it is no number.
TJson Rounded(double Value, int Decimals) {
    if (!std::isfinite(Value)) return nullptr;
    // The value is written as text by the same routine the text report uses and then read back, so
    // the JSON number is the one a reader sees there.
    const std::string Text = FormatFixed(Value, 1, Decimals);
    // Result starts as the unrounded value: if the text cannot be parsed, from_chars leaves it
    // unchanged and that value is returned.
    double Result = Value;
    std::from_chars(Text.data(), Text.data() + Text.size(), Result);
    return Result;
}

// Gives the code's "kind" string; None has no name and yields "", though Code returns null before
// asking for it.
const char* CodeKindName(TCodeKind Kind) {
    switch (Kind) {
        case TCodeKind::Gray:
            return "gray";
        case TCodeKind::Binary:
            return "binary";
        case TCodeKind::Quadrature:
            return "quadrature";
        case TCodeKind::SingleTrack:
            return "single_track";
        case TCodeKind::None:
            break;
    }
    return "";
}

// Writes three keys from one prefix, such as "narrowest_filled_px", "_um" and "_deg"; when no run
// was found all three are null, so the keys are there either way.
void Narrowest(TJson& Object, const std::string& Prefix, const TNarrowestRun& Run) {
    Object[Prefix + "_px"] = Run.Found ? Rounded(Run.Pixels, 2) : nullptr;
    Object[Prefix + "_um"] = Run.Found ? Rounded(Run.Micrometres, 1) : nullptr;
    Object[Prefix + "_deg"] = Run.Found ? Rounded(Run.Angle, 3) : nullptr;
}

TJson Reading(const TTrackReading& R) {
    TJson Object;
    Object["radius_px"] = Rounded(R.Radius, 1);
    Object["cell_px"] = Rounded(R.CellPixels, 2);
    Object["filled_runs"] = R.FilledRuns;
    Object["clear_runs"] = R.ClearRuns;
    Narrowest(Object, "narrowest_filled", R.NarrowestFilled);
    Narrowest(Object, "narrowest_clear", R.NarrowestClear);
    Object["duty"] = Rounded(R.Duty, 4);
    Object["cells_wrong"] = R.CellsWrong;
    return Object;
}

TJson Edges(const TEdgeReading& E) {
    // Edges are null only when no line was read and the reach was not exceeded; a band beyond
    // reach still gets an object, so beyond_reach and reach_px show why nothing was placed.
    if (E.Lines == 0 && !E.BeyondReach) return nullptr;
    TJson Object;
    Object["beyond_reach"] = E.BeyondReach;
    Object["reach_px"] = E.BeyondReach ? Rounded(E.ReachPixels, 2) : nullptr;
    Object["lines"] = E.Lines;
    // Every placement figure is null when the edges lie beyond reach, since no place was found to
    // measure them from.
    auto Figure = [&](double Value, int Decimals) {
        return E.BeyondReach ? TJson(nullptr) : Rounded(Value, Decimals);
    };
    Object["offset_px"] = Figure(E.OffsetPixels, 3);
    Object["offset_um"] = Figure(E.OffsetMicrometres, 2);
    Object["spread_px"] = Figure(E.SpreadPixels, 3);
    Object["spread_um"] = Figure(E.SpreadMicrometres, 2);
    Object["largest_px"] = Figure(E.LargestPixels, 3);
    Object["largest_um"] = Figure(E.LargestMicrometres, 2);
    return Object;
}

TJson Track(const TTrackCheck& T) {
    TJson Object;
    Object["track"] = T.Track;
    Object["state"] = TrackStateKey(T.State);
    Object["reason"] = T.Reason;
    Object["cells"] = int64_t(T.Cells);
    Object["filled_cells"] = int64_t(T.FilledCells);
    Object["designed_duty"] = Rounded(T.DesignedDuty, 4);
    Object["expected_duty"] = Rounded(T.ExpectedDuty, 4);
    Object["offset_deg"] = Rounded(T.Offset, 3);
    // A SwappedWith of 0 or less means the track holds its own cells, and it is written as null.
    Object["swapped_with"] = T.SwappedWith > 0 ? TJson(T.SwappedWith) : nullptr;
    Object["edges"] = Edges(T.Edges);
    Object["mid"] = Reading(T.Mid);
    Object["inner"] = Reading(T.Inner);
    return Object;
}

TJson Code(const TCodeCheck& C) {
    if (C.Kind == TCodeKind::None) return nullptr;
    TJson Object;
    Object["kind"] = CodeKindName(C.Kind);
    Object["read"] = C.Read;
    Object["ok"] = C.Ok;
    Object["positions"] = int64_t(C.Positions);
    Object["positions_read"] = int64_t(C.PositionsRead);
    Object["glitches"] = int64_t(C.Glitches);
    Object["out_of_order"] = int64_t(C.OutOfOrder);
    // Phase figures belong to a quadrature wheel that was read; any other wheel, or one not read,
    // gets null for both.
    const bool Phase = C.Kind == TCodeKind::Quadrature && C.Read;
    Object["phase_deg"] = Phase ? Rounded(C.Phase, 2) : nullptr;
    Object["designed_phase_deg"] = Phase ? Rounded(C.DesignedPhase, 1) : nullptr;
    // Sensor angles are an array only for single-track wheels, each to four decimals; an empty
    // list there still writes [], while other kinds write null.
    TJson Sensors = nullptr;
    if (C.Kind == TCodeKind::SingleTrack) {
        Sensors = TJson::array();
        for (const double Angle : C.SensorAngles)
            Sensors.push_back(Rounded(Angle, 4));
    }
    Object["sensor_angles_deg"] = Sensors;
    Object["summary"] = C.Summary;
    return Object;
}

TJson Finding(const TCheckFinding& F) {
    TJson Object;
    Object["severity"] = F.Severity == TSeverity::Fault ? "fault" : "warning";
    Object["kind"] = FindingKindName(F.Kind);
    Object["track"] = F.Track;
    Object["angle_deg"] = Rounded(F.Angle, 3);
    Object["radius_px"] = Rounded(F.Radius, 1);
    Object["text"] = F.Text;
    return Object;
}

}  // namespace

// Maps each finding kind to its JSON name; a value outside the listed kinds falls through the
// switch and gets "".
const char* FindingKindName(TFindingKind Kind) {
    switch (Kind) {
        case TFindingKind::CellWrong:
            return "cell";
        case TFindingKind::RunCount:
            return "runs";
        case TFindingKind::Turned:
            return "turned";
        case TFindingKind::Scale:
            return "scale";
        case TFindingKind::Shifted:
            return "shifted";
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
        case TFindingKind::Swapped:
            return "swapped";
    }
    return "";
}

TJson ScanObject(const std::optional<TScanRegistration>& Scan) {
    if (!Scan) return nullptr;
    TJson Object;
    Object["centre_x_px"] = Rounded(Scan->CentreX, 2);
    Object["centre_y_px"] = Rounded(Scan->CentreY, 2);
    Object["radius_px"] = Rounded(Scan->RadiusPixels, 2);
    Object["edge_points"] = int64_t(Scan->EdgePoints);
    Object["aspect"] = Rounded(Scan->Aspect, 5);
    Object["ring_doubt"] = Scan->RingDoubt == TRingDoubt::FewPoints    ? TJson("few-points")
                           : Scan->RingDoubt == TRingDoubt::PartCircle ? TJson("part-circle")
                                                                      : TJson(nullptr);
    // Any scale source other than the outer ring or a given dpi is written as "file-dpi".
    Object["scale_from"] = Scan->ScaleFrom == TScaleSource::OuterRing  ? "outer-ring"
                           : Scan->ScaleFrom == TScaleSource::GivenDpi ? "given-dpi"
                                                                       : "file-dpi";
    Object["dpi"] = Rounded(Scan->Dpi, 2);
    Object["um_per_px"] = Rounded(Scan->MicrometresPerPixel, 3);
    Object["radius_share"] = Rounded(Scan->RadiusShare, 4);
    // An IgnoredFileDpi of 0 or less means no file resolution was set aside, and it is written as
    // null.
    Object["ignored_file_dpi"] =
        Scan->IgnoredFileDpi > 0.0 ? Rounded(Scan->IgnoredFileDpi, 2) : TJson(nullptr);
    Object["rotation_deg"] = Rounded(Scan->Rotation, 3);
    Object["mirrored"] = Scan->Mirrored;
    Object["threshold"] = int64_t(Scan->Threshold);
    Object["threshold_from"] = Scan->OtsuThreshold ? "otsu" : "given";
    return Object;
}

std::string CheckReportJson(const TCheckReport& Report) {
    TJson Object;
    Object["format"] = "pulsedisc-check";
    Object["version"] = CheckJsonVersion;
    Object["reads_as_designed"] = Report.ReadsAsDesigned();
    Object["faults"] = Report.Faults();
    Object["warnings"] = Report.Warnings();
    Object["side_px"] = int64_t(Report.Side);
    Object["um_per_px"] = Rounded(Report.MicrometresPerPixel, 3);
    // A printer dpi of 0 or less means none was named, so the field is null.
    Object["printer_dpi"] = Report.PrinterDpi > 0 ? TJson(int64_t(Report.PrinterDpi)) : nullptr;
    // Style is used directly as an index into ExportStyleNames, so it must lie within that table.
    Object["style"] = ExportStyleNames[size_t(Report.Artwork.Style)];
    Object["edge_offset_um"] = Report.Artwork.EdgeOffsetMicrons;
    // Slotted is set to null first so the key takes its place in the ordered object; the later
    // assignment of the slotted figures keeps that place.
    Object["slotted"] = nullptr;
    if (Report.Artwork.Slotted)
        Object["slotted"] = {{"rim_mm", Report.Artwork.RimMm},
                             {"hub_ring_mm", Report.Artwork.HubRingMm},
                             {"bridge_mm", Report.Artwork.BridgeMm}};
    Object["scan"] = ScanObject(Report.Scan);
    // The tracks and findings arrays are made before filling, so an empty list is written as []
    // rather than null.
    Object["tracks"] = TJson::array();
    for (const TTrackCheck& T : Report.Tracks)
        Object["tracks"].push_back(Track(T));
    Object["code"] = Code(Report.Code);
    Object["edges"] = Edges(Report.Edges);
    // The advised offset is written only when some line was read across an edge; otherwise it is
    // null.
    Object["advised_edge_offset_um"] =
        Report.Edges.Lines > 0 ? Rounded(Report.AdvisedEdgeOffsetMicrometres, 1) : nullptr;
    Object["findings"] = TJson::array();
    for (const TCheckFinding& F : Report.Findings)
        Object["findings"].push_back(Finding(F));
    // The texts are the program's own, UTF-8 throughout; a byte that were not
    // would be replaced rather than lose the report.
    return Object.dump(2, ' ', false, TJson::error_handler_t::replace) + "\n";
}

}  // namespace pulsedisc
