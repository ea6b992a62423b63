#include "uCheckText.h"

#include <cmath>

#include "uNumberText.h"

namespace pulsedisc {

namespace {

std::string Fixed(double Value, int Decimals) {
    return FormatFixed(Value, Decimals, Decimals);
}

// Text padded with spaces to Width characters (UTF-8 characters counted once).
std::string Pad(const std::string& Text, size_t Width) {
    size_t Shown = 0;
    for (const char C : Text)
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80) ++Shown;
    return Shown >= Width ? Text + " " : Text + std::string(Width - Shown, ' ');
}

// "+1.25", "-0.50", "0.00": a sign unless the value shows as zero.
std::string SignedFixed(double Value, int Decimals) {
    const std::string Text = Fixed(Value, Decimals);
    const bool Zero = Text.find_first_not_of("0.") == std::string::npos;
    return Zero || Text[0] == '-' ? Text : "+" + Text;
}

std::string Count(int Value, const char* One, const char* Many) {
    return std::to_string(Value) + " " + (Value == 1 ? One : Many);
}

std::string RunText(const TNarrowestRun& Run) {
    if (!Run.Found) return "-";
    return Fixed(Run.Pixels, 1) + " px (" + std::to_string(std::llround(Run.Micrometres)) + " µm)";
}

std::string ReadingRow(const char* Name, const TTrackReading& R) {
    return "  " + Pad(Name, 13) + Pad(Fixed(R.Radius, 1) + " px", 12) +
           Pad(Fixed(R.CellPixels, 1) + " px", 10) + Pad(std::to_string(R.FilledRuns), 8) +
           Pad(std::to_string(R.ClearRuns), 7) + Pad(RunText(R.NarrowestFilled), 21) +
           Pad(RunText(R.NarrowestClear), 21) + Pad(Fixed(R.Duty * 100.0, 1) + "%", 7) +
           std::to_string(R.CellsWrong) + "\n";
}

std::string TrackTable(const TTrackCheck& T) {
    std::string Text = "Track " + std::to_string(T.Track) + ": " + TrackStateText(T.State);
    if (!T.Reason.empty()) Text += ": " + T.Reason;
    Text += "\n";
    if (T.State == TTrackState::Blank) return Text;
    if (T.Cells > 0) {
        Text += "  " + Count(T.Cells, "cell", "cells") + ", " + std::to_string(T.FilledCells) +
                " filled (duty " + Fixed(T.DesignedDuty * 100.0, 1) + "%); offset " +
                SignedFixed(T.Offset, 2) + "°\n";
    }
    Text += "  " + Pad("reading", 13) + Pad("radius", 12) + Pad("cell", 10) + Pad("filled", 8) +
            Pad("clear", 7) + Pad("narrowest filled", 21) + Pad("narrowest clear", 21) +
            Pad("duty", 7) + "wrong\n";
    Text += ReadingRow("mid-track", T.Mid);
    Text += ReadingRow("inner edge", T.Inner);
    return Text;
}

}  // namespace

std::string FindingPlace(const TCheckFinding& Finding) {
    return (Finding.Track > 0 ? "Track " + std::to_string(Finding.Track) : std::string("Code")) +
           " at " + Fixed(Finding.Angle, 2) + "°: ";
}

std::string CheckVerdictText(const TCheckReport& Report) {
    const int Faults = Report.Faults(), Warnings = Report.Warnings();
    if (Faults == 0)
        return "The wheel reads as designed" +
               (Warnings > 0 ? " (" + Count(Warnings, "warning", "warnings") + ")" : "") + ".";
    std::string Text = "The wheel does not read as designed: " + Count(Faults, "fault", "faults");
    if (Warnings > 0) Text += ", " + Count(Warnings, "warning", "warnings");
    return Text + ".";
}

std::string CheckReportText(const TCheckReport& Report) {
    std::string Text = "Wheel check: " + std::to_string(Report.Side) + " x " +
                       std::to_string(Report.Side) + " pixels, " +
                       Fixed(Report.MicrometresPerPixel, 2) + " µm a pixel";
    if (Report.PrinterDpi > 0)
        Text += ", for a " + std::to_string(Report.PrinterDpi) + " dpi printer";
    Text += "\n\n";
    for (const TTrackCheck& Track : Report.Tracks)
        Text += TrackTable(Track) + "\n";
    if (Report.Code.Kind != TCodeKind::None) Text += Report.Code.Summary + "\n\n";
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
