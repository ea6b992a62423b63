/*
 * Builds each track's slot ring for a slotted disc and refuses any design that cannot be cut as
 * one piece. SlotRings first checks the options: the exact style, a finite minimum feature of 0 or
 * more, and rim, hub ring and bridge widths. Then, for each non-blank track, it takes the runs
 * that open slots and pulls the ring's radii in by the rim, hub ring or half a bridge. It checks
 * the slot length, and the narrowest slot and material at the inner radius, then for a cut path
 * shrinks every edge by half the kerf. Checks run in millimetres; the rings are in inches.
 */
#include "uSlottedDisc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "uErrors.h"
#include "uNumberText.h"
#include "uUnits.h"

namespace pulsedisc {

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

// Millimetres to three significant figures, however small.
std::string MmText(double Mm) {
    // The value 2 - floor(log10(Mm)), clamped to 1..6, gives three significant figures. For
    // example, 0.0347 has a floor of -2, so 4 decimals give "0.0347 mm"; 12.3 gets 1 decimal. Zero
    // or negative values get 1 decimal.
    const int Decimals = Mm > 0 ? std::clamp(2 - int(std::floor(std::log10(Mm))), 1, 6) : 1;
    return FormatFixed(Mm, Decimals, Decimals) + " mm";
}

[[noreturn]] void Refuse(const std::string& Why) {
    RaiseError(TErrorKind::Entries, "Cannot cut the slotted disc: " + Why + ".");
}

// Refuses a width (mm) under the minimum feature, or of none at all.
void CheckWidth(double WidthMm, double MinFeatureMm, const std::string& What,
                const std::string& How = " wide") {
    // The WidthMm > 0 test refuses a zero width even when the minimum is 0. A NaN width fails both
    // tests and is refused too.
    if (WidthMm > 0 && WidthMm >= MinFeatureMm) return;
    Refuse(What + " " + MmText(std::max(WidthMm, 0.0)) + How + ", under the minimum feature of " +
           FormatFixed(MinFeatureMm, 1, 3) + " mm");
}

// The width across a run of Span degrees at Radius, its edges moved outward
// by Offset (all in mm): the chord where the run is narrowest.
double Across(double Span, double Radius, double Offset) {
    // Half the span is capped at 90°, so a run wider than 180° counts as the full diameter. For
    // example, Span 60°, Radius 10 and Offset 0.01 give 2 × (10 × 0.5 + 0.01) = 10.02.
    return 2 * (Radius * std::sin(std::min(Span / 2, 90.0) * RadiansPerDegree) + Offset);
}

void CheckOptions(const TArtworkOptions& Options) {
    if (Options.Style != TExportStyle::Exact)
        RaiseError(TErrorKind::Entries, "A slotted disc is drawn in the exact style only.");
    const double Min = Options.MinFeatureMm;
    if (!std::isfinite(Min) || Min < 0)
        RaiseError(TErrorKind::Entries, "The minimum feature must be a width of 0 mm or more.");
    // A non-finite width is checked as 0 and so refused.
    const std::pair<double, const char*> Material[] = {
        {Options.RimMm, "the rim is"},
        {Options.HubRingMm, "the hub ring is"},
        {Options.BridgeMm, "the bridges between tracks are"}};
    for (const auto& [Width, What] : Material)
        CheckWidth(std::isfinite(Width) ? Width : 0, Min, What);
}

}  // namespace

std::vector<TSlotRing> SlotRings(const TWheelDesign& Design, const TArtworkOptions& Options,
                                 TSlotOutline Outline) {
    CheckOptions(Options);
    const double Min = Options.MinFeatureMm;
    const int T = ExactTrackCount(Design);
    // The offset is converted from micrometres to inches and widens the filled runs.
    const double Offset = Options.EdgeOffsetMicrons / MicrometresPerInch;  // filled runs outward
    const double HalfKerf =
        Outline == TSlotOutline::CutPath ? Options.KerfMicrons / MicrometresPerInch / 2 : 0.0;
    std::vector<TSlotRing> Rings;
    // Track 1 takes the rim and track T the hub ring, so track 1 is the outermost.
    for (int k = 1; k <= T; ++k) {
        if (Design.Blank[k]) continue;
        TSlotRing Ring;
        Ring.Track = k;
        // On a negative the slots open the filled runs; otherwise they open the clear runs.
        Ring.Runs = Design.Negative ? FilledRuns(Design, k) : ClearRuns(Design, k);
        if (Ring.Runs.empty()) continue;
        const std::string Track = "track " + std::to_string(k);
        // A run that is a whole ring would leave nothing joining the material outside this track
        // to the material inside it.
        if (Ring.Runs.front().IsRing())
            Refuse(Track + " is " + (Design.Negative ? "filled" : "clear") +
                   " all round, so its slot would cut the disc in two");
        const TExactTrack Cells = ExactTrack(Design, k);
        // Neighbouring tracks each give up half a bridge, leaving a whole bridge between them.
        // With one track, both the rim and the hub ring apply to it.
        Ring.OuterRadius =
            Cells.OuterRadius - (k == 1 ? Options.RimMm : Options.BridgeMm / 2) / MmPerInch;
        Ring.InnerRadius =
            Cells.InnerRadius + (k == T ? Options.HubRingMm : Options.BridgeMm / 2) / MmPerInch;
        // Widening the filled runs widens the slots on a negative but narrows them on a positive,
        // where the slots are the clear runs.
        Ring.EdgeOffset = Design.Negative ? Offset : -Offset;
        CheckWidth((Ring.OuterRadius - Ring.InnerRadius) * MmPerInch, Min, Track + "'s slots are",
                   " long between the material kept round them");

        // Narrowest at their inner end, where the slots and the material between
        // them are both measured.
        double Slot = 360.0, Between = 360.0;
        for (size_t i = 0; i < Ring.Runs.size(); ++i) {
            const TAngleRun& Run = Ring.Runs[i];
            // For the last run, Next wraps to the first run's start plus 360, so the gap across 0°
            // is measured too. For example, runs 10–50 and 200–300 give gaps of 150 and 70.
            const double Next =
                i + 1 < Ring.Runs.size() ? Ring.Runs[i + 1].A0 : Ring.Runs.front().A0 + 360.0;
            Slot = std::min(Slot, Run.A1 - Run.A0);
            Between = std::min(Between, Next - Run.A1);
        }
        // Chords are shortest at the inner radius. The material between slots takes -OffsetMm,
        // because whatever widens the slots narrows that material.
        const double InnerMm = Ring.InnerRadius * MmPerInch, OffsetMm = Ring.EdgeOffset * MmPerInch;
        const double SlotMm = Across(Slot, InnerMm, OffsetMm);
        CheckWidth(SlotMm, Min, Track + "'s slots are", " wide at their inner end");
        CheckWidth(Across(Between, InnerMm, -OffsetMm), Min, Track + "'s material between slots is",
                   " wide at its inner end");
        if (HalfKerf > 0) {
            const double KerfMm = 2 * HalfKerf * MmPerInch;
            // The slots are refused when the kerf is at least their width or their length.
            if (SlotMm <= KerfMm || (Ring.OuterRadius - Ring.InnerRadius) * MmPerInch <= KerfMm)
                RaiseError(TErrorKind::Entries, "A kerf of " +
                                                    FormatFixed(Options.KerfMicrons, 1, 1) +
                                                    " µm closes the slots of " + Track + ", " +
                                                    MmText(SlotMm) + " wide at their inner end.");
            // The radii move in by half the kerf, and the angular edges move into the slot by the
            // same amount.
            Ring.OuterRadius -= HalfKerf;
            Ring.InnerRadius += HalfKerf;
            Ring.EdgeOffset -= HalfKerf;
        }
        Rings.push_back(std::move(Ring));
    }
    return Rings;
}

}  // namespace pulsedisc
