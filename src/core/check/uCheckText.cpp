/*
 * Writes the check report as plain text. CheckReportText builds it top to bottom: size and scale,
 * style, the scan's registration, a table for each track, the code's summary, the edge advice, the
 * findings, and the verdict last. The public helpers it uses each give one piece and return ""
 * when they have nothing to say, and the caller tests for that before adding a line. Lengths and
 * angles go through LengthText and AngleText, so a figure reads alike wherever it appears.
 */
#include "uCheckText.h"

#include <cmath>

#include "uCircleReading.h"
#include "uNumberText.h"

namespace pulsedisc {

namespace {

std::string Fixed(double Value, int Decimals) {
    return FormatFixed(Value, Decimals, Decimals);
}

// Text padded with spaces to Width characters (UTF-8 characters counted once).
std::string Pad(const std::string& Text, size_t Width) {
    // Counts characters, not bytes: a UTF-8 continuation byte (10xxxxxx) is skipped, so "µm" takes
    // three bytes but counts as two.
    size_t Shown = 0;
    for (const char C : Text)
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80) ++Shown;
    // Text as wide as Width or wider still gets one space after it, so a long name never runs into
    // the next column.
    return Shown >= Width ? Text + " " : Text + std::string(Width - Shown, ' ');
}

// "+1.25", "-0.50", "0.00": a sign unless the value shows as zero.
std::string SignedFixed(double Value, int Decimals) {
    const std::string Text = Fixed(Value, Decimals);
    // The text shows as zero when every character is '0' or '.', as in "0.00"; such text gets no
    // plus sign, and text that starts with '-' keeps its own sign.
    const bool Zero = Text.find_first_not_of("0.") == std::string::npos;
    return Zero || Text[0] == '-' ? Text : "+" + Text;
}

std::string Count(int Value, const char* One, const char* Many) {
    return std::to_string(Value) + " " + (Value == 1 ? One : Many);
}

std::string RunText(const TNarrowestRun& Run) {
    if (!Run.Found) return "-";
    return LengthText(Run.Pixels, Run.Micrometres);
}

std::string TrackTable(const TTrackCheck& T) {
    std::string Text = TrackHeading(T) + "\n";
    // A blank track shows only its heading; the summary line needs cells, and the edges line needs
    // something to say.
    if (T.State == TTrackState::Blank) return Text;
    if (T.Cells > 0) Text += "  " + TrackSummary(T) + "\n";
    if (const std::string Edges = TrackEdgesText(T); !Edges.empty()) Text += "  " + Edges + "\n";
    Text += "  " + Pad("", 20) + Pad("mid-track", 22) + "inner edge\n";
    for (const TFigureRow& Row : TrackFigureRows(T))
        Text += "  " + Pad(Row.Name, 20) + Pad(Row.Mid, 22) + Row.Inner + "\n";
    return Text;
}

}  // namespace

double AngleIn360(double Degrees) {
    if (!std::isfinite(Degrees)) return 0.0;
    if (Degrees >= 0.0 && Degrees < 360.0) return Degrees;  // as it stands, to the last bit
    // fmod keeps the sign of its first argument, so the first call gives -360 to 360, adding 360
    // makes it positive and the second call brings it under 360: -30 gives -30, then 330, then
    // 330.
    const double A = std::fmod(std::fmod(Degrees, 360.0) + 360.0, 360.0);
    return A >= 360.0 ? 0.0 : A;
}

std::string AngleText(double Degrees) {
    const std::string Text = Fixed(AngleIn360(Degrees), 2);
    // An angle just under 360, such as 359.996, rounds to "360.00" at two decimals and is shown as
    // "0.00".
    return (Text == "360.00" ? "0.00" : Text) + "°";
}

std::string LengthText(double Pixels, double Micrometres) {
    std::string Um;
    // Micrometres of 0.95 or more are shown as whole numbers, so 0.97 shows as "1"; from 0.05 they
    // get one decimal, as in "0.5"; anything smaller shows as "< 0.1" rather than "0.0".
    if (Micrometres >= 0.95)
        Um = std::to_string(WholeNumber(std::round(Micrometres)));
    else if (Micrometres >= 0.05)
        Um = Fixed(Micrometres, 1);
    else
        Um = "< 0.1";
    return Fixed(Pixels, 1) + " px (" + Um + " µm)";
}

std::string TrackHeading(const TTrackCheck& Track) {
    std::string Text = "Track " + std::to_string(Track.Track) + ": " + TrackStateText(Track.State);
    // The reason follows the state after a second colon only when there is one: "Track 2: <state>:
    // <reason>".
    return Track.Reason.empty() ? Text : Text + ": " + Track.Reason;
}

std::string TrackSummary(const TTrackCheck& Track) {
    // The duty with the edge offset is added only when it differs from the designed duty by 0.0005
    // or more: designed 0.5 and expected 0.52 read "duty 50.0%, 52.0% with the edge offset".
    return Count(Track.Cells, "cell", "cells") + ", " + std::to_string(Track.FilledCells) +
           " filled (duty " + Fixed(Track.DesignedDuty * 100.0, 1) + "%" +
           (std::abs(Track.ExpectedDuty - Track.DesignedDuty) >= 0.0005
                ? ", " + Fixed(Track.ExpectedDuty * 100.0, 1) + "% with the edge offset"
                : std::string()) +
           "); offset " + SignedFixed(Track.Offset, 2) + "°";
}

// "the edges lie further than 4.5 px (95 µm) from their designed place on
// many lines"
std::string BeyondReachText(const TEdgeReading& E) {
    return "the edges lie further than " + LengthText(E.ReachPixels, E.ReachMicrometres) +
           " from their designed place on many lines";
}

std::string TrackEdgesText(const TTrackCheck& Track) {
    const TEdgeReading& E = Track.Edges;
    // Beyond reach is tested before Lines, so it is reported even when lines were read; with
    // neither, "" tells TrackTable to leave the line out.
    if (E.BeyondReach) return "edges not placed: " + BeyondReachText(E);
    if (E.Lines == 0) return "";
    return "edges " + SignedFixed(E.OffsetPixels, 2) + " px (" +
           SignedFixed(E.OffsetMicrometres, 1) + " µm) outward of their place on average; spread " +
           LengthText(E.SpreadPixels, E.SpreadMicrometres) + ", at most " +
           LengthText(E.LargestPixels, E.LargestMicrometres) + " off that";
}

std::string EdgeAdviceText(const TCheckReport& Report) {
    const TEdgeReading& E = Report.Edges;
    // Edges beyond reach get no advised offset, only the advice to check again.
    if (E.BeyondReach)
        return "Edges: not placed: " + BeyondReachText(E) +
               "; check again with an edge offset nearer the one the image shows.";
    if (E.Lines == 0) return "";
    const std::string Amount = Fixed(std::abs(E.OffsetMicrometres), 1) + " µm (" +
                               Fixed(std::abs(E.OffsetPixels), 2) + " px)";
    // Zero is judged on the one-decimal text, so an offset that prints as 0.0 µm is called at
    // place; otherwise the sign chooses grown or shrunk, and Amount gives the size without a sign.
    const std::string Growth = Fixed(std::abs(E.OffsetMicrometres), 1) == "0.0"
                                   ? "filled runs' edges lie at their designed place on average"
                               : E.OffsetMicrometres > 0
                                   ? "filled runs grown by " + Amount + " each edge on average"
                                   : "filled runs shrunk by " + Amount + " each edge on average";
    return "Edges: " + Growth + ", spread " + Fixed(E.SpreadMicrometres, 1) +
           " µm: give the exact style an edge offset of " +
           SignedFixed(Report.AdvisedEdgeOffsetMicrometres, 1) + " µm.";
}

std::vector<TFigureRow> TrackFigureRows(const TTrackCheck& Track) {
    // Each row applies one formatter to both the mid-track and the inner reading; the order of the
    // list is the order of the table's rows.
    auto Row = [&](const char* Name, auto Figure) {
        return TFigureRow{Name, Figure(Track.Mid), Figure(Track.Inner)};
    };
    using R = const TTrackReading&;
    return {
        Row("radius", [](R Reading) { return Fixed(Reading.Radius, 1) + " px"; }),
        Row("cell width", [](R Reading) { return Fixed(Reading.CellPixels, 1) + " px"; }),
        Row("filled runs", [](R Reading) { return std::to_string(Reading.FilledRuns); }),
        Row("clear runs", [](R Reading) { return std::to_string(Reading.ClearRuns); }),
        Row("narrowest filled", [](R Reading) { return RunText(Reading.NarrowestFilled); }),
        Row("narrowest clear", [](R Reading) { return RunText(Reading.NarrowestClear); }),
        Row("duty", [](R Reading) { return Fixed(Reading.Duty * 100.0, 1) + "%"; }),
        Row("cells read wrong", [](R Reading) { return std::to_string(Reading.CellsWrong); }),
    };
}

std::string FindingPlace(const TCheckFinding& Finding) {
    // A finding with a track is placed on it; track 0 is "Wheel" for a turn, scale, shift or
    // mirroring, and "Code" for any other kind, as in "Wheel at 12.50°: ".
    const std::string Where = Finding.Track > 0 ? "Track " + std::to_string(Finding.Track)
                              : Finding.Kind == TFindingKind::Turned ||
                                      Finding.Kind == TFindingKind::Scale ||
                                      Finding.Kind == TFindingKind::Shifted ||
                                      Finding.Kind == TFindingKind::Mirrored
                                  ? "Wheel"
                                  : "Code";
    return Where + " at " + AngleText(Finding.Angle) + ": ";
}

std::string CheckVerdictText(const TCheckReport& Report) {
    const int Faults = Report.Faults(), Warnings = Report.Warnings();
    // No faults means the wheel reads as designed whatever the warnings: 0 faults and 1 warning
    // read "The wheel reads as designed (1 warning)."
    if (Faults == 0)
        return "The wheel reads as designed" +
               (Warnings > 0 ? " (" + Count(Warnings, "warning", "warnings") + ")" : "") + ".";
    std::string Text = "The wheel does not read as designed: " + Count(Faults, "fault", "faults");
    if (Warnings > 0) Text += ", " + Count(Warnings, "warning", "warnings");
    return Text + ".";
}

std::string RingDoubtText(const TScanRegistration& Scan) {
    switch (Scan.RingDoubt) {
        case TRingDoubt::None:
            return "";
        case TRingDoubt::FewPoints:
            return "only " + Count(Scan.EdgePoints, "edge point", "edge points") + " found on it";
        case TRingDoubt::PartCircle:
            return "its edge points leave " + std::to_string(std::lround(Scan.RingGap)) +
                   "° of it without any";
    }
    return "";
}

std::string ScanRegistrationText(const TScanRegistration& Scan) {
    const char* From = Scan.ScaleFrom == TScaleSource::OuterRing ? "from the outer ring"
                       : Scan.ScaleFrom == TScaleSource::GivenDpi
                           ? "from the scanner's resolution given"
                           : "from the file's resolution";
    // The aspect that follows is shown as a share off round, whichever way it leans: 1.02 and 0.98
    // both give 2.0 %; a share that prints as 0.0 is left out.
    std::string Text = "Scan: the wheel's centre at (" + Fixed(Scan.CentreX, 1) + ", " +
                       Fixed(Scan.CentreY, 1) + ") px, its outer ring " +
                       Fixed(Scan.RadiusPixels, 1) + " px in radius (" +
                       std::to_string(Scan.EdgePoints) + " edge points)";
    // Pixels not square, the scanner's or the printer's.
    if (const double Share = (std::max(Scan.Aspect, 1.0 / Scan.Aspect) - 1.0) * 100.0;
        Fixed(Share, 1) != "0.0")
        Text += ", " + Fixed(Share, 1) + " % " +
                (Scan.Aspect > 1.0 ? "taller than wide" : "wider than tall") + ", read as round";
    if (Scan.RingDoubt != TRingDoubt::None)
        Text += "; not trusted: " + RingDoubtText(Scan);
    Text += "\n";
    Text += "Scale: " + Fixed(Scan.Dpi, 1) + " dpi (" + Fixed(Scan.MicrometresPerPixel, 2) +
            " µm a pixel), " + From;
    // The ring's share of the design's radius is given only when the scale came from a resolution,
    // not from the ring itself.
    if (Scan.ScaleFrom != TScaleSource::OuterRing)
        Text +=
            "; outer ring at " + Fixed(Scan.RadiusShare * 100.0, 1) + " % of the design's radius";
    if (Scan.IgnoredFileDpi > 0.0)
        Text += "; the file's " + std::to_string(std::lround(Scan.IgnoredFileDpi)) +
                " dpi is not used: the outer ring found does not bear it out";
    Text += "\nTurned: " + SignedFixed(Scan.Rotation, 2) + "° (counter-clockwise when positive)" +
            (Scan.Mirrored ? ", read mirrored back" : "") + "\n";
    Text += "Threshold: " + std::to_string(Scan.Threshold) +
            (Scan.OtsuThreshold ? " (Otsu's method)" : " (given)") +
            ": grey levels up to it read dark\n";
    return Text;
}

std::string CheckReportText(const TCheckReport& Report) {
    std::string Text = "Wheel check: " + std::to_string(Report.Side) + " x " +
                       std::to_string(Report.Side) + " pixels, " +
                       Fixed(Report.MicrometresPerPixel, 2) + " µm a pixel";
    if (Report.PrinterDpi > 0)
        Text += ", for a " + std::to_string(Report.PrinterDpi) + " dpi printer";
    Text += "\nStyle: " + ArtworkOptionsText(Report.Artwork) + "\n";
    if (Report.Scan) Text += ScanRegistrationText(*Report.Scan);
    Text += "\n";
    for (const TTrackCheck& Track : Report.Tracks)
        Text += TrackTable(Track) + "\n";
    if (Report.Code.Kind != TCodeKind::None) Text += Report.Code.Summary + "\n\n";
    if (const std::string Edges = EdgeAdviceText(Report); !Edges.empty()) Text += Edges + "\n\n";
    // Two passes over the findings put every fault before every warning, each in report order; a
    // heading, and a blank line after the group, is written only for a severity that has a
    // finding.
    for (const TSeverity Severity : {TSeverity::Fault, TSeverity::Warning}) {
        bool Heading = false;
        for (const TCheckFinding& F : Report.Findings) {
            if (F.Severity != Severity) continue;
            if (!Heading) Text += Severity == TSeverity::Fault ? "Faults:\n" : "Warnings:\n";
            Heading = true;
            Text += "  " + FindingPlace(F) + F.Text + "\n";
        }
        if (Heading) Text += "\n";
    }
    return Text + CheckVerdictText(Report) + "\n";
}

}  // namespace pulsedisc
