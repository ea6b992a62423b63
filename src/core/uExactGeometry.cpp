/*
 * Gives the exact style its measurements: track radii in inches, cell angles in degrees, the runs
 * of filled and clear cells round a track, the rim marks, and the checks on edge offset and kerf.
 * FilledRuns joins neighbouring filled cells into runs, and ClearRuns takes the gaps between those
 * runs. NarrowestRun counts cells. CheckEdgeOffset and NarrowTracks both turn its count into a
 * chord at the track's inner radius, where cells are narrowest. The checks throw TError of kind
 * Entries, and the message states the largest value allowed.
 */
#include "uExactGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "uErrors.h"
#include "uNumberText.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// The narrowest run of filled (Filled) or clear cells round track k, in cells;
// 0 when the track has no such run.
int32_t NarrowestRun(const TWheelDesign& Design, int k, bool Filled) {
    const int32_t N = Design.CellCounts[k];
    int32_t First = 0;  // a cell of the other colour to start from
    // First counts the leading cells of the wanted colour, so cell First + 1 is the first cell of
    // the other colour. The scan starts just after that cell and ends on it, so a run that wraps
    // past cell N is counted whole and the last run is closed.
    while (First < N && CellDrawnFilled(Design, k, First + 1) == Filled)
        ++First;
    if (First == N) return 0;  // all one colour: no run of this one is bounded
    int32_t Narrowest = 0, Run = 0;
    for (int32_t j = 1; j <= N; ++j) {
        // Example: N = 4, cells F, F, C, F, with Filled true. First = 2, the scan visits cells 4,
        // 1, 2 and 3, and it finds one run of 3 cells.
        const int32_t i = (First + j) % N + 1;
        if (CellDrawnFilled(Design, k, i) == Filled) {
            ++Run;
        } else if (Run > 0) {
            // Narrowest 0 means that no run has been seen yet.
            Narrowest = Narrowest == 0 ? Run : std::min(Narrowest, Run);
            Run = 0;
        }
    }
    return Narrowest;
}

std::string Microns(double Value) {
    return FormatFixed(Value, 1, 1);
}

}  // namespace

int ExactTrackCount(const TWheelDesign& Design) {
    // Counts out of range are held to the range 0 to MaxTracks.
    return std::clamp<int>(Design.TrackCount, 0, MaxTracks);
}

TExactTrack ExactTrack(const TWheelDesign& Design, int k) {
    const double Outer = double(Design.OuterDiameter) / 2, Hub = double(Design.InnerDiameter) / 2;
    const int T = ExactTrackCount(Design);
    // A count of 0 gives a width of 0, so each track's radii are the rim and there is no division
    // by zero.
    const double Width = T > 0 ? (Outer - Hub) / T : 0;
    return {Outer - (k - 1) * Width, Outer - k * Width};
}

double ExactCellAngle(int32_t N, int64_t i) {
    // The angle is computed from i each time, not by adding steps. The end of cell i and the start
    // of cell i + 1 are therefore the same double, and FilledRuns can join them with ==. For i = N
    // the result is 360 exactly.
    return 360.0 * double(i) / double(N);
}

std::vector<TAngleRun> FilledRuns(const TWheelDesign& Design, int k) {
    std::vector<TAngleRun> Runs;
    if (Design.Blank[k]) return Runs;
    const int32_t N = Design.CellCounts[k];
    for (int32_t i = 1; i <= N; ++i) {
        if (!CellDrawnFilled(Design, k, i)) continue;
        const double A0 = ExactCellAngle(N, i - 1), A1 = ExactCellAngle(N, i);
        if (!Runs.empty() && Runs.back().A1 == A0)
            Runs.back().A1 = A1;
        else
            Runs.push_back({A0, A1});
    }
    // A run ending at 360 goes on into one starting at 0: the two are one run.
    if (Runs.size() > 1 && Runs.front().A0 == 0 && Runs.back().A1 == 360.0) {
        // Example: N = 4 with cells 1, 2 and 4 filled gives runs 0 to 180 and 270 to 360, which
        // are joined here into 270 to 450. The size test leaves a single 0 to 360 ring alone.
        Runs.back().A1 = 360.0 + Runs.front().A1;
        Runs.erase(Runs.begin());
    }
    return Runs;
}

std::vector<TAngleRun> ClearRuns(const TWheelDesign& Design, int k) {
    const std::vector<TAngleRun> Filled = FilledRuns(Design, k);
    if (Filled.empty()) return {{0, 360.0}};
    std::vector<TAngleRun> Clear;
    for (size_t i = 0; i < Filled.size(); ++i) {
        // The gap after the last run ends at the first run's start plus 360. When the track is all
        // filled, that equals the ring's end, and no clear run is added.
        const double Next = i + 1 < Filled.size() ? Filled[i + 1].A0 : Filled.front().A0 + 360.0;
        if (Next > Filled[i].A1) Clear.push_back({Filled[i].A1, Next});
    }
    // In angle order from the first that starts below 360.
    for (TAngleRun& Run : Clear)
        if (Run.A0 >= 360.0) {
            // Example: a lone filled run of 270 to 450 leaves the gap 450 to 630, which is brought
            // down to 90 to 270.
            Run.A0 -= 360.0;
            Run.A1 -= 360.0;
        }
    // The sort is needed because the shift can move the wrapped gap ahead of the others.
    std::sort(Clear.begin(), Clear.end(),
              [](const TAngleRun& A, const TAngleRun& B) { return A.A0 < B.A0; });
    return Clear;
}

// The zero mark's length in the exact raster: this share of track 1's width.
constexpr int32_t ZeroTickShare = 16;

std::vector<TSensorTick> ExactRimTicks(const TWheelDesign& Design, int32_t TrackWidth) {
    std::vector<TSensorTick> Ticks = SensorTicks(Design, TrackWidth);
    // The zero mark is added only when no sensor mark is at 0 degrees. Its length is TrackWidth /
    // 16, but at least 2 pixels: 6 for a width of 100, and 2 for a width of 20.
    const bool HeadAtZero = std::any_of(Ticks.begin(), Ticks.end(),
                                        [](const TSensorTick& Tick) { return Tick.Angle == 0; });
    // Short, as the check reads no nearer the rim than the marks reach.
    if (!HeadAtZero) Ticks.push_back({0.0, std::max(TrackWidth / ZeroTickShare, 2)});
    return Ticks;
}

double OffsetAngle(double Offset, double Radius) {
    // The clamp keeps asin in its domain when |Offset| reaches Radius, which then gives 90 degrees
    // either way. Example: 0.001 at a radius of 0.5 gives about 0.115 degrees.
    return std::asin(std::clamp(Offset / Radius, -1.0, 1.0)) * DegreesPerRadian;
}

void CheckEdgeOffset(const TWheelDesign& Design, const TArtworkOptions& Options) {
    const double Offset = Options.EdgeOffsetMicrons;
    if (!std::isfinite(Offset)) RaiseError(TErrorKind::Entries, "The edge offset is not a number.");
    // This return comes before the style test, so a zero offset is accepted with either style.
    if (Offset == 0) return;
    if (Options.Style != TExportStyle::Exact)
        RaiseError(TErrorKind::Entries, "An edge offset applies to the exact style only.");
    const bool Widens = Offset > 0;
    for (int k = 1; k <= ExactTrackCount(Design); ++k) {
        if (Design.Blank[k] || Design.CellCounts[k] < 1) continue;
        // A positive offset narrows the clear runs, a negative one the filled.
        const int32_t Cells = NarrowestRun(Design, k, !Widens);
        if (Cells == 0) continue;
        // Half is half the run's angle: one cell of 360 gives 0.5 degrees. It is capped at 90, so
        // a run over half the circle counts as the full diameter.
        const double Half = std::min(180.0 * Cells / Design.CellCounts[k], 90.0);
        // Largest is the half chord across the run at the inner radius, in micrometres. Moving
        // both edges by that much closes the run, so the offset must stay strictly below it.
        const double Largest =
            ExactTrack(Design, k).InnerRadius * MicrometresPerInch * std::sin(Half / DegreesPerRadian);
        if (std::abs(Offset) < Largest) continue;
        // The largest allowed, rounded down to the tenth of a micrometre shown.
        const double Shown = std::max(0.0, std::ceil(Largest * 10.0 - 1.0) / 10.0);
        // Only the first failing track, counting from track 1 inward, is reported.
        RaiseError(TErrorKind::Entries, "An edge offset of " + Microns(Offset) + " µm closes the " +
                                            (Widens ? "clear" : "filled") + " cells of track " +
                                            std::to_string(k) +
                                            " at its inner edge: it allows at most " +
                                            (Widens ? "" : "-") + Microns(Shown) + " µm.");
    }
}

std::vector<TNarrowTrack> NarrowTracks(const TWheelDesign& Design, const TArtworkOptions& Options,
                                       double MinFeatureMm) {
    // Micrometres become millimetres by way of inches. The artwork style has no offset.
    const double OffsetMm = Options.Style == TExportStyle::Exact
                                ? Options.EdgeOffsetMicrons / MicrometresPerInch * MmPerInch
                                : 0.0;
    std::vector<TNarrowTrack> Narrow;
    for (int k = 1; k <= ExactTrackCount(Design); ++k) {
        // A track of fewer than 2 cells cannot hold both colours.
        if (Design.Blank[k] || Design.CellCounts[k] < 2) continue;
        const double InnerMm = ExactTrack(Design, k).InnerRadius * MmPerInch;
        std::optional<double> Width;
        for (const bool Filled : {true, false}) {
            const int32_t Cells = NarrowestRun(Design, k, Filled);
            if (Cells == 0) continue;
            const double Half = std::min(180.0 * Cells / Design.CellCounts[k], 90.0);
            // Example: an inner radius of 10 mm and a one-cell run in 360 cells give a chord of
            // about 0.1745 mm. An offset of 10 µm makes that 0.1945 mm for a filled run and 0.1545
            // mm for a clear one.
            const double Across =
                2 * (InnerMm * std::sin(Half / DegreesPerRadian) + (Filled ? OffsetMm : -OffsetMm));
            // The narrower of the two colours is kept.
            Width = std::min(Width.value_or(Across), Across);
        }
        if (Width && *Width < MinFeatureMm) Narrow.push_back({k, *Width});
    }
    return Narrow;
}

// Decimals is 2 minus the width's power of ten, with a floor of 1. A width of 0.0120 gives 4
// decimals, 1.5 gives 2, and 150 gives 1. A width of 0 or less has no logarithm and takes 1.
std::string NarrowTrackText(const TNarrowTrack& Narrow, double MinFeatureMm) {
    // Three significant figures, however small.
    const int Decimals =
        Narrow.WidthMm > 0 ? std::max(1, 2 - int(std::floor(std::log10(Narrow.WidthMm)))) : 1;
    return "track " + std::to_string(Narrow.Track) + "'s cells are " +
           FormatFixed(Narrow.WidthMm, Decimals, Decimals) +
           " mm wide at its inner edge, under the minimum feature of " +
           FormatFixed(MinFeatureMm, 1, 3) + " mm";
}

void CheckKerf(const TWheelDesign& Design, const TArtworkOptions& Options) {
    const double Kerf = Options.KerfMicrons;
    if (!std::isfinite(Kerf) || Kerf < 0)
        RaiseError(TErrorKind::Entries, "The kerf must be a width of 0 µm or more.");
    // A zero kerf returns before the style test, so it is accepted with either style.
    if (Kerf == 0) return;
    if (Options.Style != TExportStyle::Exact)
        RaiseError(TErrorKind::Entries, "A kerf applies to the exact style only.");
    const double Hub = double(Design.InnerDiameter) / 2 * MicrometresPerInch;
    // Example: a hub radius of 3175 µm allows kerfs below 6350 µm, and the message shows 6349.9,
    // which is twice the radius rounded to just under it.
    if (Kerf / 2 >= Hub)
        RaiseError(TErrorKind::Entries,
                   "A kerf of " + Microns(Kerf) + " µm closes the hub hole: it allows at most " +
                       Microns(std::max(0.0, std::ceil(Hub * 20.0 - 1.0) / 10.0)) + " µm.");
}

}  // namespace pulsedisc
