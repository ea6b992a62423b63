#include "uWheelCheck.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>

#include "uBandReading.h"
#include "uCheckText.h"
#include "uCircleReading.h"
#include "uCodeReading.h"
#include "uExactGeometry.h"
#include "uSlottedDisc.h"
#include "uNumberText.h"
#include "uOuterRing.h"
#include "uStgcCodes.h"
#include "uStgcReading.h"
#include "uTrackPatterns.h"
#include "uUnits.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

namespace {

// Points read per pixel along the largest circle: a run of one pixel is always
// hit, and an edge is placed to a quarter of a pixel.
constexpr double SamplesPerPixel = 4.0;
// The full-size pen is centred on every edge of a filled cell, so a filled run
// is widened by half its width on each side and a clear run narrowed as much.
// In the exact style the edge offset does that instead.
constexpr double PenHalf = FullSizePenWidth / 2.0;
// The exact style's inner reading lies this far inside the track's inner edge:
// past the hub's 1-pixel outline, with room for the rounding of the points read.
constexpr double ExactInnerClearance = 2.0;
// An exact image's cell is read this far in from its edges, past the offset.
constexpr double ExactCoreMargin = 1.5;
// The cells of an exact image can be told apart down to this width.
constexpr double ExactReadableCellPixels = 2.0;
// The inner reading lies this far inside the track's inner edge: past the
// ring's stroke (half the pen, and up to a pixel more where the circle steps),
// with room for the rounding of the points read.
constexpr double InnerReadingClearance = FullSizePenWidth + 1.0;
// A cell is read this far in from its edges: past the pen, with a pixel and a
// half to spare for the rounding of the strokes.
constexpr double CoreMargin = PenHalf + ExactCoreMargin;
// A wheel whose outer edge lies further than this from its designed radius is
// drawn at another scale: this many pixels, or this fraction of the radius.
constexpr double ScaleTolerancePixels = 2.0;
constexpr double ScaleTolerance = 0.005;
// A wheel whose centre lies this far from its place is shifted.
constexpr double ShiftTolerancePixels = 0.75;
// A track whose edges lie further than this from their place, on average, is turned.
constexpr double OffsetTolerancePixels = 1.5;
// Cells narrower than this cannot hold a clear run beside the pen: a track of
// them that reads wrong is unreadable rather than wrong.
constexpr double ReadableCellPixels = FullSizePenWidth + 2.0;
// Narrower runs get a warning: most of such a run is the pen's own edge.
constexpr double FewPixels = 4.0;
// A run under two printer dots may close up or vanish in print.
constexpr double PrinterDotsPerRun = 2.0;
// A measured duty cycle further than this from the design's gets a warning.
constexpr double DutyTolerance = 0.10;
// Quadrature tracks further than this from a quarter cycle apart: an eighth of
// a cycle, half the margin a decoder has.
constexpr double PhaseTolerance = 22.5;
// Codes that last less than this along the circle are the passing mixture of
// two neighbours at a step, not codes of their own.
constexpr double StepWindowPixels = FullSizePenWidth + 2.0;
// A state between two steady codes that lasts longer than both edges'
// widening (the pen's, or an exact image's offset) and a pixel of rounding is
// more than the passing mixture at a step, and is named as a state.
constexpr double ShortStateRoundingPixels = 1.0;
// Runs shorter than this along a circle are the flicker of its points between
// two rows or columns of pixels, not runs of their own.
constexpr double FlickerPixels = 0.5;
// Cell and code findings listed for one reading; the rest are counted.
constexpr int MaxListedFindings = 12;

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

std::string Fixed(double Value, int Decimals) {
    return FormatFixed(Value, Decimals, Decimals);
}

std::string Whole(double Value) {
    return std::to_string(WholeNumber(std::round(Value)));
}

// What one track should show, and where it lies.
struct TTrackPlan {
    int Track = 0;
    int32_t Cells = 0;
    std::string Expected;  // '1' filled, '0' clear, cell by cell from angle 0
    double MidRadius = 0.0;
    double InnerRadius = 0.0;
    // The band read whole: between the ring strokes, clear of the sensor marks.
    double BandInner = 0.0, BandOuter = 0.0;
    // On a tiny wheel the rounded track width can take the inner tracks past
    // the centre, where no circle reads them: why, or empty.
    std::string PastCentre;
};

// The sub-cell angle by which a track's edges lie counter-clockwise of their
// places, in (-A/2, A/2] for a cell angle A: the circular mean of every edge's
// distance from the nearest cell boundary, each edge first moved back by the
// pen's widening of the filled run it bounds. 0 when the circle has no edge.
double MeasureOffset(const TCircleColours& Colours, const TCircleSampler& Sampler, int32_t Cells,
                     double Radius, double WideningPixels) {
    const int32_t S = Sampler.Samples();
    const double CellAngle = 360.0 / Cells;
    const double Widening =
        std::asin(std::clamp(WideningPixels / Radius, -1.0, 1.0)) * DegreesPerRadian;
    double SumCos = 0.0, SumSin = 0.0;
    for (int32_t j = 0; j < S; ++j) {
        const uint8_t Before = Colours[size_t(j == 0 ? S - 1 : j - 1)];
        if (Colours[size_t(j)] == Before) continue;
        const bool FilledBegins = Colours[size_t(j)] != 0;
        const double Edge = Sampler.AngleOf(j - 0.5) + (FilledBegins ? Widening : -Widening);
        const double Phase = 2.0 * std::numbers::pi * Edge / CellAngle;
        SumCos += std::cos(Phase);
        SumSin += std::sin(Phase);
    }
    if (SumCos == 0.0 && SumSin == 0.0) return 0.0;
    return std::atan2(SumSin, SumCos) / (2.0 * std::numbers::pi) * CellAngle;
}

// Each cell's colour as read well inside it, its edges moved by Offset
// degrees: '1' filled, '0' clear, '?' both. A cell too narrow for a core is
// read at its middle.
std::string ReadCells(const TCircleColours& Colours, const TCircleSampler& Sampler, int32_t Cells,
                      double Offset, double Radius, double CoreMarginPixels) {
    const int32_t S = Sampler.Samples();
    const double Margin = CoreMarginPixels / Radius * DegreesPerRadian;
    std::string Read(size_t(Cells), '0');
    for (int32_t i = 1; i <= Cells; ++i) {
        const double From = CellEdgeAngle(Cells, i - 1) + Offset;
        const double To = CellEdgeAngle(Cells, i) + Offset;
        int64_t First = WholeNumber(std::ceil((From + Margin) / 360.0 * S));
        int64_t Last = WholeNumber(std::floor((To - Margin) / 360.0 * S));
        if (Last < First) First = Last = WholeNumber(std::round((From + To) / 2.0 / 360.0 * S));
        int64_t FilledCount = 0;
        for (int64_t j = First; j <= Last; ++j)
            FilledCount += Colours[size_t(((j % S) + S) % S)];
        const int64_t Count = Last - First + 1;
        Read[size_t(i - 1)] = FilledCount == 0 ? '0' : FilledCount == Count ? '1' : '?';
    }
    return Read;
}

// Every p at which Needle occurs in Text (Knuth-Morris-Pratt: the patterns of a
// wheel repeat, and a plain search would take quadratic time on them).
std::vector<size_t> Occurrences(const std::string& Needle, const std::string& Text) {
    const size_t M = Needle.size();
    std::vector<size_t> Border(M + 1, 0);
    for (size_t i = 1, k = 0; i < M; ++i) {
        while (k > 0 && Needle[i] != Needle[k])
            k = Border[k];
        if (Needle[i] == Needle[k]) ++k;
        Border[i + 1] = k;
    }
    std::vector<size_t> Found;
    for (size_t i = 0, k = 0; i < Text.size(); ++i) {
        while (k > 0 && (k == M || Text[i] != Needle[k]))
            k = Border[k];
        if (Text[i] == Needle[k]) ++k;
        if (k == M) Found.push_back(i + 1 - M);
    }
    return Found;
}

// Pattern turned by Shift cells counter-clockwise: cell i shows what cell i - Shift held.
std::string Turned(const std::string& Pattern, int64_t Shift) {
    const int64_t N = int64_t(Pattern.size());
    std::string Out(Pattern.size(), '0');
    for (int64_t i = 0; i < N; ++i)
        Out[size_t(i)] = Pattern[size_t((((i - Shift) % N) + N) % N)];
    return Out;
}

// The turn, in whole cells counter-clockwise and nearest to none, that makes
// Pattern read as Read; nothing when no turn does.
std::optional<int64_t> TurnBetween(const std::string& Pattern, const std::string& Read) {
    const int64_t N = int64_t(Pattern.size());
    if (N < 2 || Read.find('?') != std::string::npos) return std::nullopt;
    const std::vector<size_t> Found = Occurrences(Read, Pattern + Pattern.substr(0, size_t(N - 1)));
    std::optional<int64_t> Best;
    for (const size_t p : Found) {
        // Read[i] = Pattern[i + p]: a turn of -p cells, taken into (-N/2, N/2].
        int64_t Shift = -int64_t(p) % N;
        if (Shift <= -N / 2) Shift += N;
        if (Shift > N / 2) Shift -= N;
        if (!Best || std::abs(Shift) < std::abs(*Best)) Best = Shift;
    }
    return Best;
}

std::string CellsText(double Cells) {
    const double Rounded = std::round(Cells * 100.0) / 100.0;
    if (Rounded == 0.5) return "half a cell";
    if (Rounded == 1.0) return "1 cell";
    return FormatFixed(Rounded, 1, 2) + " cells";
}

class TWheelChecker {
public:
    TWheelChecker(const TBitmap& Image, const TWheelDesign& Design, const TCheckOptions& Options)
        : FImage(Image),
          FDesign(Design),
          FOptions(Options),
          FGeometry(WheelGeometry(Design, Image.Width())),
          FExact(Options.Artwork.Style == TExportStyle::Exact),
          FOffsetPixels(FExact ? Options.Artwork.EdgeOffsetMicrons / MicrometresPerInch *
                                     Design.PixelsPerInch
                               : 0.0),
          FFilled(Design.Negative ? clWhite : clBlack),
          FSampler(SampleCount(), FGeometry.CentreX, FGeometry.CentreY) {}

    TCheckReport Run();

private:
    int32_t SampleCount() const {
        const double Largest = std::max(FGeometry.OuterRadius, 1);
        return int32_t(WholeNumber(std::ceil(2.0 * std::numbers::pi * Largest * SamplesPerPixel)));
    }
    TTrackPlan PlanOf(int k) const;
    void LeaveScanSlack(TTrackPlan& Plan, double Inner, double Outer) const;
    double SensorMarkDepth(int32_t TrackWidth) const;
    void CheckBands(TCheckReport& Report);
    TEdgeReading EdgeReadingOf(const TEdgePlaces& Places) const;
    std::optional<double> ReadsAs(int k, int Other) const;
    void NameSwaps(TCheckReport& Report);
    void NameSharedTurn(const TCheckReport& Report);
    TTrackReading Figures(const TCircleColours& Colours, double Radius, int32_t Cells) const;
    void CheckCodedTrack(const TTrackPlan& Plan, TTrackCheck& Track);
    void CheckBlankTrack(const TTrackPlan& Plan, TTrackCheck& Track);
    void CheckTrackPastCentre(const TTrackPlan& Plan, TTrackCheck& Track);
    void CheckOuterRing();
    bool CompareCells(const TTrackPlan& Plan, const std::string& Expected, const std::string& Read,
                      double Offset, double Radius, const char* Where, TTrackReading& Reading);
    void CheckRunCounts(const TTrackPlan& Plan, const std::string& Expected, double Offset,
                        const TCircleColours& Colours, const TTrackReading& Reading,
                        const char* Where);
    std::string UnreadableReason(const TTrackReading& Reading, const char* Where, bool Solid) const;
    void Warn(const TTrackPlan& Plan, const TTrackCheck& Track);
    TCircleColours CodesRead(int Bits) const;
    void AddStepFindings(const TCodeSteps& Steps, const TDesignedCodes& Designed, TCodeKind Kind,
                         int Bits, double Radius, const TCircleColours& Codes);
    std::optional<TCodeRun> PassingState(const TBadStep& Step, const std::vector<TColourRun>& Runs,
                                         double Radius) const;
    void AddCodeCountFindings(const std::vector<TSteadyCode>& Steady,
                              const TDesignedCodes& Designed, int Bits, double Radius);
    void CheckPhase(TCheckReport& Report);
    void CheckCode(TCheckReport& Report);
    void CheckSensorCode(TCheckReport& Report);
    void Add(TFindingKind Kind, TSeverity Severity, int Track, double Angle, double Radius,
             std::string Text) {
        FFindings.push_back({Kind, Severity, Track, AngleIn360(Angle), Radius, std::move(Text)});
    }
    double Micrometres(double Pixels) const { return Pixels * FMicrometresPerPixel; }
    // How far each edge of a filled run lies outward of its designed place.
    double Widening() const { return FExact ? FOffsetPixels : PenHalf; }
    double CoreMarginPixels() const {
        return FExact ? std::abs(FOffsetPixels) + ExactCoreMargin : CoreMargin;
    }
    bool Scan() const { return FOptions.Source == TImageSource::Scan; }
    // A scan's ragged edges are allowed a share of the cell, CellPixels wide
    // where it is read, on top of a drawing's own margin.
    double CoreMarginPixels(double CellPixels) const {
        return Scan() ? std::max(CoreMarginPixels(), FOptions.CellTolerance * CellPixels)
                      : CoreMarginPixels();
    }
    double ScanSlackPixels(double CellPixels, double DrawingPixels) const {
        return Scan() ? std::max(DrawingPixels, FOptions.CellTolerance * CellPixels)
                      : DrawingPixels;
    }
    double ReadablePixels() const { return FExact ? ExactReadableCellPixels : ReadableCellPixels; }
    // The designed duty at Radius, each run widened by the edge offset.
    double ExpectedDuty(int k, double Radius) const;
    void CheckDuty(const TTrackPlan& Plan, TTrackCheck& Track);
    std::string Length(double Pixels) const { return LengthText(Pixels, Micrometres(Pixels)); }

    const TBitmap& FImage;
    const TWheelDesign& FDesign;
    const TCheckOptions& FOptions;
    const TWheelGeometry FGeometry;
    const bool FExact;           // an exact image: no pen, the exact radii
    const double FOffsetPixels;  // its edge offset
    const TColor FFilled;
    const TCircleSampler FSampler;
    double FMicrometresPerPixel = 0.0;
    std::vector<TCheckFinding> FFindings;
    // The middle reading of each track, for the code read across them.
    TTrackArray<TCircleColours> FMidColours;
    // The track whose cells each track holds: itself, or the other of a swapped pair.
    TTrackArray<int> FHolds{};
    TTrackArray<TTrackPlan> FPlans;
    // The bands of the readable coded tracks, read whole once every track is planned.
    struct TBandToRead {
        int Track = 0;
        TBandPlan Band;
        std::string Reported;  // 'x' for each cell whose reading on a circle is faulted already
    };
    std::vector<TBandToRead> FBands;
};

// How far in from the outer circle the sensor marks reach, and a pixel more
// for their rounding; 0 without sensors (and in the exact style, its zero mark).
double TWheelChecker::SensorMarkDepth(int32_t TrackWidth) const {
    int32_t Deepest = 0;
    // The exact style marks zero on the rim too.
    for (const TSensorTick& Tick :
         FExact ? ExactRimTicks(FDesign, TrackWidth) : SensorTicks(FDesign, TrackWidth))
        Deepest = std::max(Deepest, Tick.Length);
    return Deepest > 0 ? Deepest + 2.0 : 0.0;
}

// A scan's rings are grown or shrunk too: a share of the track's width (from
// Inner to Outer) is left unread inside each.
void TWheelChecker::LeaveScanSlack(TTrackPlan& Plan, double Inner, double Outer) const {
    if (!Scan()) return;
    const double Slack = FOptions.CellTolerance * (Outer - Inner);
    Plan.BandInner = std::max(Plan.BandInner, Inner + Slack);
    Plan.BandOuter = std::min(Plan.BandOuter, Outer - Slack);
    Plan.InnerRadius = std::min(std::max(Plan.InnerRadius, Inner + Slack), Plan.MidRadius);
}

TTrackPlan TWheelChecker::PlanOf(int k) const {
    TTrackPlan Plan;
    Plan.Track = k;
    Plan.Expected = DesignedCells(FDesign, k);
    Plan.Cells = int32_t(Plan.Expected.size());
    if (FExact) {
        TExactTrack Exact = ExactTrack(FDesign, k);
        // A slotted disc's track is read where its slots are: the rim, the hub
        // ring and the bridges are solid.
        if (FOptions.Artwork.Slotted)
            for (const TSlotRing& Slots : SlotRings(FDesign, FOptions.Artwork))
                if (Slots.Track == k) Exact = {Slots.OuterRadius, Slots.InnerRadius};
        const double Outer = Exact.OuterRadius * FDesign.PixelsPerInch;
        const double Inner = Exact.InnerRadius * FDesign.PixelsPerInch;
        Plan.MidRadius = (Outer + Inner) / 2.0;
        Plan.InnerRadius = std::min(Inner + ExactInnerClearance, Plan.MidRadius);
        Plan.BandInner = Inner + ExactInnerClearance;
        Plan.BandOuter = Outer - ExactInnerClearance;
        if (k == 1) {
            const TExactTrack First = ExactTrack(FDesign, 1);
            const double Width = (First.OuterRadius - First.InnerRadius) * FDesign.PixelsPerInch;
            Plan.BandOuter = std::min(Plan.BandOuter, Outer - SensorMarkDepth(int32_t(std::lround(Width))));
        }
        LeaveScanSlack(Plan, Inner, Outer);
        return Plan;
    }
    const double Outer = FGeometry.TrackOuterEdge(k), Inner = FGeometry.TrackInnerEdge(k);
    Plan.MidRadius = (Outer + Inner) / 2.0;
    // Clear of the ring's stroke, and of the hub's, which may lie a little
    // outside the innermost ring.
    const double InnerEdge = std::max(Inner, double(FGeometry.HubRadius));
    Plan.InnerRadius = std::min(InnerEdge + InnerReadingClearance, Plan.MidRadius);
    Plan.BandInner = InnerEdge + InnerReadingClearance;
    Plan.BandOuter = Outer - InnerReadingClearance;
    if (k == 1) Plan.BandOuter = std::min(Plan.BandOuter, Outer - SensorMarkDepth(FGeometry.TrackWidth));
    LeaveScanSlack(Plan, Inner, Outer);
    if (Inner < 0)
        Plan.PastCentre =
            "the track runs past the centre of the wheel: " + std::to_string(FDesign.TrackCount) +
            " tracks of " + std::to_string(FGeometry.TrackWidth) +
            " px do not fit inside the rim, " + std::to_string(FGeometry.OuterRadius) +
            " px from the centre";
    return Plan;
}

TTrackReading TWheelChecker::Figures(const TCircleColours& Colours, double Radius,
                                     int32_t Cells) const {
    TTrackReading R;
    R.Radius = Radius;
    const double PixelsPerSample = 2.0 * std::numbers::pi * Radius / FSampler.Samples();
    if (Cells > 0) R.CellPixels = 2.0 * std::numbers::pi * Radius / Cells;
    int64_t FilledSamples = 0;
    for (const uint8_t C : Colours)
        FilledSamples += C;
    R.Duty = double(FilledSamples) / double(Colours.size());
    for (const TColourRun& Run : CircleRuns(Colours)) {
        (Run.Filled() ? R.FilledRuns : R.ClearRuns) += 1;
        TNarrowestRun& Narrowest = Run.Filled() ? R.NarrowestFilled : R.NarrowestClear;
        const double Pixels = Run.Length * PixelsPerSample;
        if (Narrowest.Found && Narrowest.Pixels <= Pixels) continue;
        Narrowest = {true, Pixels, Micrometres(Pixels),
                     std::fmod(FSampler.AngleOf(Run.Start + (Run.Length - 1) / 2.0), 360.0)};
    }
    return R;
}

std::string TWheelChecker::UnreadableReason(const TTrackReading& Reading, const char* Where,
                                            bool Solid) const {
    std::string Reason = "cells are " + Length(Reading.CellPixels) + " wide " + Where;
    if (!FExact && Reading.CellPixels < ReadableCellPixels)
        Reason += ", too little beside the " + std::to_string(FullSizePenWidth) +
                  "-pixel pen that outlines every filled cell: the clear cells close up";
    if (Solid)
        return Reason + "; the track reads solid " + (Reading.Duty > 0.5 ? "filled" : "clear");
    return Reason + "; most cells read otherwise than designed";
}

// Compares one reading's cells with Expected, noting each difference as a
// finding. False when the reading cannot tell the cells apart.
bool TWheelChecker::CompareCells(const TTrackPlan& Plan, const std::string& Expected,
                                 const std::string& Read, double Offset, double Radius,
                                 const char* Where, TTrackReading& Reading) {
    std::vector<int32_t> Wrong;
    for (int32_t i = 0; i < Plan.Cells; ++i)
        if (Read[size_t(i)] != Expected[size_t(i)]) Wrong.push_back(i + 1);
    Reading.CellsWrong = int32_t(Wrong.size());
    const bool BothColours =
        Expected.find('0') != std::string::npos && Expected.find('1') != std::string::npos;
    const bool Solid = BothColours && Reading.FilledRuns + Reading.ClearRuns == 0;
    if (Solid || (int64_t(Wrong.size()) * 4 > Plan.Cells && Reading.CellPixels < ReadablePixels()))
        return false;

    // Where the cells are barely wider than the pen, the pen is the likely cause.
    const std::string Narrow =
        !FExact && Reading.CellPixels < ReadableCellPixels
            ? ": cells are " + Fixed(Reading.CellPixels, 1) + " px wide here, and the " +
                  std::to_string(FullSizePenWidth) + "-pixel pen outlines every filled one"
            : "";
    int Listed = 0;
    for (const int32_t i : Wrong) {
        if (Listed == MaxListedFindings) {
            Add(TFindingKind::CellWrong, TSeverity::Fault, Plan.Track,
                CellEdgeAngle(Plan.Cells, i - 1) + Offset, Radius,
                "and " + std::to_string(Wrong.size() - size_t(Listed)) + " more cells " + Where +
                    " read otherwise than designed");
            break;
        }
        const double From = CellEdgeAngle(Plan.Cells, i - 1) + Offset;
        const double To = CellEdgeAngle(Plan.Cells, i) + Offset;
        const char Got = Read[size_t(i - 1)];
        const std::string Designed = Expected[size_t(i - 1)] == '1' ? "filled" : "clear";
        const std::string Seen = Got == '?' ? "partly filled" : Got == '1' ? "filled" : "clear";
        Add(TFindingKind::CellWrong, TSeverity::Fault, Plan.Track, (From + To) / 2.0, Radius,
            "cell " + std::to_string(i) + " (" + AngleText(From) + " to " + AngleText(To) +
                ") reads " + Seen + " " + Where + ", designed " + Designed + Narrow);
        ++Listed;
    }
    return true;
}

// "; extra runs at 12.30° and 57.10°", the first few of Angles.
std::string RunAnglesText(const char* What, const std::vector<double>& Angles) {
    constexpr size_t Listed = 6;
    if (Angles.empty()) return "";
    std::string Text = std::string("; ") + What + (Angles.size() == 1 ? " run at " : " runs at ");
    for (size_t i = 0; i < Angles.size() && i < Listed; ++i) {
        if (i > 0) Text += i + 1 == Angles.size() ? " and " : ", ";
        Text += AngleText(Angles[i]);
    }
    if (Angles.size() > Listed) Text += " and " + std::to_string(Angles.size() - Listed) + " more";
    return Text;
}

// A circle whose cells all read as designed may still show runs the design
// does not have: a thin line or speck near a cell's edge, beside the pen, where
// the cells are not read. Each run read must be one the design has.
void TWheelChecker::CheckRunCounts(const TTrackPlan& Plan, const std::string& Expected,
                                   double Offset, const TCircleColours& Colours,
                                   const TTrackReading& Reading, const char* Where) {
    if (Reading.CellsWrong > 0) return;  // the cells' own findings say where
    const std::vector<TDesignedRun> Designed = DesignedRuns(Expected, Offset);
    const int32_t Filled = int32_t(std::count_if(Designed.begin(), Designed.end(),
                                                 [](const TDesignedRun& Run) { return Run.Filled; }));
    const int32_t Clear = int32_t(Designed.size()) - Filled;
    if (Reading.FilledRuns == Filled && Reading.ClearRuns == Clear) return;
    // Where a circle runs along a row of pixels, its points may step between
    // two rows past a stroke's jagged edge: runs shorter than that flicker are
    // not runs of their own, and go to the colour around them.
    const double PixelsPerSample = 2.0 * std::numbers::pi * Reading.Radius / FSampler.Samples();
    TCircleColours Steady = Colours;
    for (const TColourRun& Run : CircleRuns(Colours))
        if (Run.Length * PixelsPerSample < ScanSlackPixels(Reading.CellPixels, FlickerPixels))
            for (int32_t j = 0; j < Run.Length; ++j)
                Steady[size_t((Run.Start + j) % FSampler.Samples())] ^= 1;
    const std::vector<TColourRun> Runs = CircleRuns(Steady);
    const int32_t FilledRead = int32_t(std::count_if(
        Runs.begin(), Runs.end(), [](const TColourRun& Run) { return Run.Filled(); }));
    const int32_t ClearRead = int32_t(Runs.size()) - FilledRead;
    if (FilledRead == Filled && ClearRead == Clear) return;
    const TRunMismatch Mismatch = CompareRuns(Runs, FSampler, Designed);
    const double Angle = !Mismatch.Extra.empty()     ? Mismatch.Extra.front()
                         : !Mismatch.Missing.empty() ? Mismatch.Missing.front()
                                                     : 0.0;
    Add(TFindingKind::RunCount, TSeverity::Fault, Plan.Track, Angle, Reading.Radius,
        std::to_string(FilledRead) + " filled and " + std::to_string(ClearRead) +
            " clear runs " + Where + " (" + Fixed(Reading.Radius, 1) +
            " px from the centre), designed " + std::to_string(Filled) + " and " +
            std::to_string(Clear) + RunAnglesText("extra", Mismatch.Extra) +
            RunAnglesText("missing", Mismatch.Missing));
}

void TWheelChecker::CheckBlankTrack(const TTrackPlan& Plan, TTrackCheck& Track) {
    // A slotted disc keeps a blank track solid: a slot there is the fault.
    const bool Solid = FOptions.Artwork.Slotted;
    const TCircleColours Colours = FSampler.Read(FImage, Plan.MidRadius, Solid ? clWhite : FFilled);
    Track.Mid = Figures(Colours, Plan.MidRadius, 0);
    Track.Inner = Track.Mid;
    Track.State = TTrackState::Blank;
    if (Track.Mid.Duty == 0.0) return;
    Track.State = TTrackState::Wrong;
    Track.Reason = "a blank track with filled pixels";
    const std::vector<TColourRun> Runs = CircleRuns(Colours);
    const double Angle =
        Runs.empty() ? 0.0
                     : FSampler.AngleOf(Runs.front().Filled() ? Runs.front().Start : Runs[1].Start);
    Add(TFindingKind::NotBlank, TSeverity::Fault, Plan.Track, Angle, Plan.MidRadius,
        std::string(Solid ? "the blank track, solid on a slotted disc, reads clear over "
                          : "the blank track reads filled over ") +
            Fixed(Track.Mid.Duty * 100.0, 1) +
            "% of its middle circle, first at " + AngleText(Angle));
}

// Nothing is read of a track past the centre: it is unreadable, and so is the
// code across the tracks.
void TWheelChecker::CheckTrackPastCentre(const TTrackPlan& Plan, TTrackCheck& Track) {
    Track.Mid.Radius = std::max(Plan.MidRadius, 0.0);
    Track.Inner.Radius = std::max(Plan.InnerRadius, 0.0);
    Track.State = TTrackState::Unreadable;
    Track.Reason = Plan.PastCentre;
    Add(TFindingKind::Unreadable, TSeverity::Fault, Plan.Track, 0.0, 0.0,
        "track " + std::to_string(Plan.Track) + " is unreadable: " + Track.Reason);
}

void TWheelChecker::CheckCodedTrack(const TTrackPlan& Plan, TTrackCheck& Track) {
    const int k = Plan.Track;
    const int32_t N = Plan.Cells;
    const double CellAngle = 360.0 / N;
    FMidColours[k] = FSampler.Read(FImage, Plan.MidRadius, FFilled);
    const TCircleColours InnerColours = FSampler.Read(FImage, Plan.InnerRadius, FFilled);
    Track.Mid = Figures(FMidColours[k], Plan.MidRadius, N);
    Track.Inner = Figures(InnerColours, Plan.InnerRadius, N);

    // The sub-cell turn first, then the cells read where they actually lie,
    // then any whole-cell turn or mirroring that explains what they show.
    const double SubCell = MeasureOffset(FMidColours[k], FSampler, N, Plan.MidRadius, Widening());
    const std::string MidRead =
        ReadCells(FMidColours[k], FSampler, N, SubCell, Plan.MidRadius,
                  CoreMarginPixels(Track.Mid.CellPixels));
    const std::string InnerRead =
        ReadCells(InnerColours, FSampler, N, SubCell, Plan.InnerRadius,
                  CoreMarginPixels(Track.Inner.CellPixels));

    std::string Expected = Plan.Expected;
    int64_t WholeCells = 0;
    bool Mirrored = false;
    if (MidRead != Expected) {
        if (const auto Turn = TurnBetween(Expected, MidRead)) {
            WholeCells = *Turn;
        } else {
            std::string Reversed(Expected.rbegin(), Expected.rend());
            if (const auto MirrorTurn = TurnBetween(Reversed, MidRead)) {
                Mirrored = true;
                WholeCells = *MirrorTurn;
                Expected = Reversed;
            }
        }
        Expected = Turned(Expected, WholeCells);
    }
    Track.Offset = Mirrored ? SubCell : double(WholeCells) * CellAngle + SubCell;

    const size_t FirstFinding = FFindings.size();
    const bool MidReadable =
        CompareCells(Plan, Expected, MidRead, SubCell, Plan.MidRadius, "at mid-track", Track.Mid);
    const bool InnerReadable = CompareCells(Plan, Expected, InnerRead, SubCell, Plan.InnerRadius,
                                            "near the inner edge", Track.Inner);
    if (!MidReadable || !InnerReadable) {
        // One finding says it all: the cell findings of the other reading go.
        FFindings.resize(FirstFinding);
        const TTrackReading& Failed = MidReadable ? Track.Inner : Track.Mid;
        const bool Solid = Failed.FilledRuns + Failed.ClearRuns == 0;
        Track.State = TTrackState::Unreadable;
        Track.Reason =
            UnreadableReason(Failed, MidReadable ? "near the inner edge" : "at mid-track", Solid);
        Add(TFindingKind::Unreadable, TSeverity::Fault, k, 0.0, Failed.Radius,
            "track " + std::to_string(k) + " is unreadable: " + Track.Reason);
        return;
    }

    CheckRunCounts(Plan, Expected, SubCell, FMidColours[k], Track.Mid, "at mid-track");
    CheckRunCounts(Plan, Expected, SubCell, InnerColours, Track.Inner, "near the inner edge");
    const double BandCellPixels = 2.0 * std::numbers::pi * std::max(Plan.BandInner, 0.0) / N;
    TBandToRead Band{k,
                     {Plan.BandInner, Plan.BandOuter, Expected, SubCell,
                      CoreMarginPixels(BandCellPixels)},
                     std::string(size_t(N), '-')};
    for (int32_t i = 0; i < N; ++i)
        if (MidRead[size_t(i)] != Expected[size_t(i)] || InnerRead[size_t(i)] != Expected[size_t(i)])
            Band.Reported[size_t(i)] = 'x';
    FBands.push_back(std::move(Band));
    if (Mirrored)
        Add(TFindingKind::Mirrored, TSeverity::Fault, k, Track.Offset, Plan.MidRadius,
            "the cells run the other way round: the track reads as its design mirrored");
    const double OffsetPixels = std::abs(Track.Offset) / DegreesPerRadian * Plan.MidRadius;
    if (!Mirrored && OffsetPixels > ScanSlackPixels(Track.Mid.CellPixels, OffsetTolerancePixels))
        Add(TFindingKind::Turned, TSeverity::Fault, k, Track.Offset, Plan.MidRadius,
            "the track is turned " + Fixed(std::abs(Track.Offset), 2) + "° (" +
                CellsText(std::abs(Track.Offset) / CellAngle) + ") " +
                (Track.Offset > 0 ? "counter-clockwise" : "clockwise") +
                " from its designed start at 0°");

    CheckDuty(Plan, Track);
    const bool Faulty =
        std::any_of(FFindings.begin() + ptrdiff_t(FirstFinding), FFindings.end(),
                    [](const TCheckFinding& F) { return F.Severity == TSeverity::Fault; });
    Track.State = Faulty ? TTrackState::Wrong : TTrackState::Ok;
    if (Faulty) Track.Reason = FFindings[FirstFinding].Text;
    Warn(Plan, Track);
}

void TWheelChecker::Warn(const TTrackPlan& Plan, const TTrackCheck& Track) {
    // The narrowest run of either colour in either reading.
    struct TCandidate {
        const TNarrowestRun* Run;
        const char* Colour;
        const char* Where;
        double Radius;
    };
    const TCandidate Candidates[] = {
        {&Track.Mid.NarrowestFilled, "filled", "at mid-track", Track.Mid.Radius},
        {&Track.Mid.NarrowestClear, "clear", "at mid-track", Track.Mid.Radius},
        {&Track.Inner.NarrowestFilled, "filled", "near the inner edge", Track.Inner.Radius},
        {&Track.Inner.NarrowestClear, "clear", "near the inner edge", Track.Inner.Radius},
    };
    const TCandidate* Narrowest = nullptr;
    for (const TCandidate& C : Candidates)
        if (C.Run->Found && (!Narrowest || C.Run->Pixels < Narrowest->Run->Pixels)) Narrowest = &C;
    if (Narrowest) {
        const TNarrowestRun& Run = *Narrowest->Run;
        const std::string What = std::string("the narrowest ") + Narrowest->Colour + " run, " +
                                 Length(Run.Pixels) + " " + Narrowest->Where + ",";
        if (Run.Pixels < FewPixels)
            Add(TFindingKind::NarrowRun, TSeverity::Warning, Plan.Track, Run.Angle,
                Narrowest->Radius,
                What + " is under " + Whole(FewPixels) + " pixels: hard to make true");
        if (FOptions.PrinterDpi > 0) {
            const double Dot = MicrometresPerInch / FOptions.PrinterDpi;
            if (Run.Micrometres < PrinterDotsPerRun * Dot)
                Add(TFindingKind::PrinterDot, TSeverity::Warning, Plan.Track, Run.Angle,
                    Narrowest->Radius,
                    What + " is under two dots of a " + std::to_string(FOptions.PrinterDpi) +
                        " dpi printer (" + Fixed(Dot, 1) +
                        " µm a dot): the printer may close it up or lose it");
        }
    }
    if (!FExact && std::abs(Track.Mid.Duty - Track.DesignedDuty) > DutyTolerance)
        Add(TFindingKind::DutyCycle, TSeverity::Warning, Plan.Track, 0.0, Track.Mid.Radius,
            "the duty cycle at mid-track is " + Fixed(Track.Mid.Duty * 100.0, 1) + "%, designed " +
                Fixed(Track.DesignedDuty * 100.0, 1) + "%: the pen widens every filled run by " +
                std::to_string(FullSizePenWidth) + " pixels");
}

double TWheelChecker::ExpectedDuty(int k, double Radius) const {
    const std::vector<TAngleRun> Runs = FilledRuns(FDesign, k);
    double Duty = 0.0;
    for (const TAngleRun& Run : Runs)
        Duty +=
            Run.IsRing() ? 1.0 : (Run.A1 - Run.A0 + 2.0 * OffsetAngle(Widening(), Radius)) / 360.0;
    return std::clamp(Duty, 0.0, 1.0);
}

// An exact image holds each track's duty cycle to the design's, with its edge
// offset, within a pixel for every edge round the middle circle.
void TWheelChecker::CheckDuty(const TTrackPlan& Plan, TTrackCheck& Track) {
    // A scan's duty is what its making gave: measured, not held to the design.
    if (!FExact || Scan()) return;
    const std::vector<TAngleRun> Runs = FilledRuns(FDesign, Plan.Track);
    const bool Ring = Runs.size() == 1 && Runs.front().IsRing();
    const double Edges = Ring ? 0.0 : 2.0 * double(Runs.size());
    // A quarter of a pixel more for the samples' own rounding.
    const double Tolerance =
        (std::max(Edges, 1.0) + 0.25) / (2.0 * std::numbers::pi * Plan.MidRadius);
    if (std::abs(Track.Mid.Duty - Track.ExpectedDuty) <= Tolerance) return;
    Add(TFindingKind::DutyCycle, TSeverity::Fault, Plan.Track, 0.0, Track.Mid.Radius,
        "the duty cycle at mid-track is " + Fixed(Track.Mid.Duty * 100.0, 1) + "%, designed " +
            Fixed(Track.ExpectedDuty * 100.0, 1) +
            "%: further than a pixel for each edge round the track");
}

// Every coded track turned by one angle is the whole image turned: one
// finding for the wheel in place of one for each track.
void TWheelChecker::NameSharedTurn(const TCheckReport& Report) {
    int Coded = 0;
    double Innermost = 0.0, Least = 0.0, Most = 0.0, Sum = 0.0;
    for (const TTrackCheck& Track : Report.Tracks) {
        if (Track.Cells == 0 || Track.State == TTrackState::Unreadable) continue;
        const TTrackPlan& Plan = FPlans[Track.Track];
        Innermost = Coded == 0 ? Plan.MidRadius : std::min(Innermost, Plan.MidRadius);
        Least = Coded == 0 ? Track.Offset : std::min(Least, Track.Offset);
        Most = Coded == 0 ? Track.Offset : std::max(Most, Track.Offset);
        Sum += Track.Offset;
        ++Coded;
    }
    const auto Turned = [](const TCheckFinding& F) { return F.Kind == TFindingKind::Turned; };
    const int Turns = int(std::count_if(FFindings.begin(), FFindings.end(), Turned));
    if (Coded < 2 || Turns != Coded || Innermost <= 0.0) return;
    if ((Most - Least) / DegreesPerRadian * Innermost > OffsetTolerancePixels) return;
    std::erase_if(FFindings, Turned);
    const double Turn = Sum / Coded;
    Add(TFindingKind::Turned, TSeverity::Fault, 0, Turn, Innermost,
        "every track is turned " + Fixed(std::abs(Turn), 2) + "° " +
            (Turn > 0 ? "counter-clockwise" : "clockwise") +
            " from its designed start at 0°: the whole image is turned");
}

// The wheel's outer edge, fitted as a circle, against the design's: a wheel
// drawn at another scale, or the whole image shifted, named as such.
void TWheelChecker::CheckOuterRing() {
    const std::optional<TOuterRing> Ring =
        FitOuterRing(FImage, FGeometry.CentreX, FGeometry.CentreY, FImage.Width() / 2.0, FFilled);
    if (!Ring) return;
    // The design's outer diameter spans the image: the outer ring reaches the
    // outermost pixels, whose centres lie half a pixel inside it.
    const double Designed = FImage.Width() / 2.0 - 0.5;
    if (std::abs(Ring->Radius - Designed) >
        std::max(ScaleTolerancePixels, ScaleTolerance * Designed))
        Add(TFindingKind::Scale, TSeverity::Fault, 0, 0.0, Ring->Radius,
            "the outer ring lies at " + Fixed(Ring->Radius / Designed * 100.0, 1) +
                " % of the design's radius (" + Fixed(Ring->Radius, 1) + " px for " +
                Fixed(Designed, 1) + " px): the wheel is drawn at another scale");
    const double Right = Ring->CentreX - FGeometry.CentreX;
    const double Up = FGeometry.CentreY - Ring->CentreY;
    if (std::hypot(Right, Up) < ShiftTolerancePixels) return;
    const double Angle = std::atan2(Up, Right) * DegreesPerRadian;
    // Each way the centre moved by a tenth of a pixel or more, named.
    std::string Moves;
    for (const auto& [Pixels, Way] : {std::pair(Right, Right < 0 ? "left" : "right"),
                                      std::pair(Up, Up < 0 ? "down" : "up")})
        if (std::abs(Pixels) >= 0.05)
            Moves += (Moves.empty() ? "" : " and ") + Fixed(std::abs(Pixels), 1) + " px " + Way;
    Add(TFindingKind::Shifted, TSeverity::Fault, 0, Angle < 0.0 ? Angle + 360.0 : Angle,
        Ring->Radius, "the wheel's centre lies off the image's: the whole image is shifted " + Moves);
}

// The edges' places in the report's terms: from their designed place in the
// style read, the pen's widening or the image's own edge offset taken off.
TEdgeReading TWheelChecker::EdgeReadingOf(const TEdgePlaces& Places) const {
    TEdgeReading Edges;
    if (Places.Missed * 20 > Places.Lines + Places.Missed) {
        Edges.BeyondReach = true;
        Edges.ReachPixels = Places.Reach;
        Edges.ReachMicrometres = Micrometres(Places.Reach);
        return Edges;
    }
    Edges.Lines = Places.Lines;
    if (Places.Lines == 0) return Edges;
    Edges.OffsetPixels = Places.Mean() - Widening();
    Edges.SpreadPixels = Places.Deviation();
    Edges.LargestPixels = Places.Largest();
    Edges.OffsetMicrometres = Micrometres(Edges.OffsetPixels);
    Edges.SpreadMicrometres = Micrometres(Edges.SpreadPixels);
    Edges.LargestMicrometres = Micrometres(Edges.LargestPixels);
    return Edges;
}

// Every readable coded track's band read whole: a blot or a scratch anywhere
// well inside a cell is a fault, but for the cells the circles found already.
void TWheelChecker::CheckBands(TCheckReport& Report) {
    std::vector<TBandPlan> Plans;
    for (const TBandToRead& Band : FBands)
        Plans.push_back(Band.Band);
    const std::vector<std::vector<TBandCell>> Found =
        ReadBands(FImage, FGeometry.CentreX, FGeometry.CentreY, FFilled, Plans);
    std::vector<TEdgePlaces> Places;
    const std::vector<TEdgeRuns> EdgeRuns =
        ReadBandEdges(FImage, FGeometry.CentreX, FGeometry.CentreY, Plans, &Places);
    TEdgePlaces Every;
    for (size_t b = 0; b < FBands.size(); ++b) {
        const TBandToRead& Band = FBands[b];
        TTrackCheck& Track = Report.Tracks[size_t(Band.Track - 1)];
        Track.Edges = EdgeReadingOf(Places[b]);
        Every.Merge(Places[b]);
        const int32_t N = int32_t(Band.Band.Expected.size());
        const size_t FirstFinding = FFindings.size();
        std::vector<TBandCell> Cells;
        for (const TBandCell& Cell : Found[b])
            if (Band.Reported[size_t(Cell.Cell - 1)] != 'x') Cells.push_back(Cell);
        int Listed = 0;
        for (const TBandCell& Cell : Cells) {
            const double Radius = (Cell.Near + Cell.Far) / 2.0;
            if (Listed == MaxListedFindings) {
                Add(TFindingKind::CellWrong, TSeverity::Fault, Band.Track, Cell.Angle, Radius,
                    "and " + std::to_string(Cells.size() - size_t(Listed)) +
                        " more cells with pixels otherwise than designed across the track");
                break;
            }
            const double From = CellEdgeAngle(N, Cell.Cell - 1) + Band.Band.Offset;
            const double To = CellEdgeAngle(N, Cell.Cell) + Band.Band.Offset;
            const bool Filled = Band.Band.Expected[size_t(Cell.Cell - 1)] == '1';
            Add(TFindingKind::CellWrong, TSeverity::Fault, Band.Track, Cell.Angle, Radius,
                "cell " + std::to_string(Cell.Cell) + " (" + AngleText(From) + " to " +
                    AngleText(To) + ") has " + std::to_string(Cell.Wrong) + " " +
                    (Filled ? "clear" : "filled") + (Cell.Wrong == 1 ? " pixel" : " pixels") +
                    " at " + AngleText(Cell.Angle) + ", " + Fixed(Cell.Near, 1) +
                    (Cell.Far - Cell.Near >= 0.05 ? " to " + Fixed(Cell.Far, 1) : std::string()) +
                    " px from the centre; designed " + (Filled ? "filled" : "clear"));
            ++Listed;
        }
        if (const TEdgeRuns& Edges = EdgeRuns[b]; Edges.Circles > 0)
            Add(TFindingKind::RunCount, TSeverity::Fault, Band.Track, Edges.Angle,
                (Edges.Near + Edges.Far) / 2.0,
                std::to_string(Edges.Extra) + (Edges.Extra == 1 ? " extra run" : " extra runs") +
                    " beside the cells' edges on " + std::to_string(Edges.Circles) +
                    (Edges.Circles == 1 ? " circle " : " circles ") + Fixed(Edges.Near, 1) +
                    (Edges.Circles > 1 ? " to " + Fixed(Edges.Far, 1) : std::string()) +
                    " px from the centre, the first at " + AngleText(Edges.Angle));
        if (FFindings.size() > FirstFinding && Track.State == TTrackState::Ok) {
            Track.State = TTrackState::Wrong;
            Track.Reason = FFindings[FirstFinding].Text;
        }
    }
    Report.Edges = EdgeReadingOf(Every);
    if (Report.Edges.Lines > 0)
        Report.AdvisedEdgeOffsetMicrometres =
            (FExact ? FOptions.Artwork.EdgeOffsetMicrons : 0.0) - Report.Edges.OffsetMicrometres;
}

// The sub-cell turn at which track k's middle circle reads cell for cell as
// track Other's design, not turned by a whole cell; nothing when it does not,
// or when Other's cells are too narrow there to tell.
std::optional<double> TWheelChecker::ReadsAs(int k, int Other) const {
    const TTrackPlan& Plan = FPlans[k];
    const TTrackPlan& As = FPlans[Other];
    const TCircleColours& Colours = FMidColours[k];
    if (Colours.empty() || As.Cells < 1 || Plan.MidRadius <= 0.0) return std::nullopt;
    if (2.0 * std::numbers::pi * Plan.MidRadius / As.Cells < ReadablePixels()) return std::nullopt;
    const double SubCell = MeasureOffset(Colours, FSampler, As.Cells, Plan.MidRadius, Widening());
    if (std::abs(SubCell) / DegreesPerRadian * Plan.MidRadius > OffsetTolerancePixels)
        return std::nullopt;
    if (ReadCells(Colours, FSampler, As.Cells, SubCell, Plan.MidRadius, CoreMarginPixels()) !=
        As.Expected)
        return std::nullopt;
    return SubCell;
}

// Two faulty tracks that each read as the other's design are one fault: the
// pair is named as swapped, their own findings go, and from here on each is
// read as holding the other's cells (its band, and its bit of the code).
void TWheelChecker::NameSwaps(TCheckReport& Report) {
    auto Faulty = [&](const TTrackCheck& T) {
        return T.Cells > 0 && T.SwappedWith == 0 && FPlans[T.Track].PastCentre.empty() &&
               (T.State == TTrackState::Wrong || T.State == TTrackState::Unreadable);
    };
    for (TTrackCheck& A : Report.Tracks) {
        for (TTrackCheck& B : Report.Tracks) {
            if (B.Track <= A.Track || !Faulty(A) || !Faulty(B)) continue;
            const int i = A.Track, j = B.Track;
            if (FPlans[i].Expected == FPlans[j].Expected) continue;
            const std::optional<double> AsJ = ReadsAs(i, j);
            const std::optional<double> AsI = AsJ ? ReadsAs(j, i) : std::nullopt;
            if (!AsI) continue;
            std::erase_if(FFindings, [&](const TCheckFinding& F) {
                return (F.Track == i || F.Track == j) && F.Severity == TSeverity::Fault;
            });
            const std::string Text = "tracks " + std::to_string(i) + " and " + std::to_string(j) +
                                     " are swapped: track " + std::to_string(i) +
                                     " reads as track " + std::to_string(j) +
                                     "'s design, and track " + std::to_string(j) + " as track " +
                                     std::to_string(i) + "'s";
            Add(TFindingKind::Swapped, TSeverity::Fault, i, 0.0, FPlans[i].MidRadius, Text);
            struct TSide {
                TTrackCheck* T;
                int Other;
                double Offset;
            };
            for (const TSide& Side : {TSide{&A, j, *AsJ}, TSide{&B, i, *AsI}}) {
                TTrackCheck* const T = Side.T;
                const int Other = Side.Other;
                const double Offset = Side.Offset;
                T->State = TTrackState::Wrong;
                T->Reason = Text;
                T->SwappedWith = Other;
                T->Offset = Offset;
                FHolds[T->Track] = Other;
                // Its band read whole as the other's cells, so that damage
                // besides the swap is still found.
                const TTrackPlan& Plan = FPlans[T->Track];
                TBandToRead Band{T->Track,
                                 {Plan.BandInner, Plan.BandOuter, FPlans[Other].Expected, Offset,
                                  CoreMarginPixels()},
                                 std::string(FPlans[Other].Expected.size(), '-')};
                const int Track = T->Track;
                const auto Known = std::find_if(FBands.begin(), FBands.end(),
                                                [Track](const TBandToRead& R) { return R.Track == Track; });
                if (Known != FBands.end())
                    *Known = std::move(Band);
                else
                    FBands.push_back(std::move(Band));
            }
        }
    }
}

std::string CodeText(uint32_t Code, int Bits) {
    std::string Text;
    for (int b = Bits - 1; b >= 0; --b)
        Text += (Code >> b) & 1 ? '1' : '0';
    return Text;
}

std::optional<TCodeKind> CodeKindOf(int32_t WheelType) {
    switch (WheelType) {
        case wtGray:
            return TCodeKind::Gray;
        case wtBinary:
            return TCodeKind::Binary;
        case wtQuadrature:
            return TCodeKind::Quadrature;
        default:
            return std::nullopt;
    }
}

// The code under each point of the circle, from the middle readings of the
// first Bits tracks; track 1 holds bit 0.
TCircleColours TWheelChecker::CodesRead(int Bits) const {
    TCircleColours Codes(size_t(FSampler.Samples()), 0);
    for (int k = 1; k <= Bits; ++k)
        for (size_t j = 0; j < Codes.size(); ++j)
            Codes[j] |= uint8_t(FMidColours[k][j] << (FHolds[k] - 1));
    return Codes;
}

// The code the design has after Code; 0 for a code it does not have.
uint32_t NextCode(const TDesignedCodes& Designed, uint32_t Code) {
    const auto Found = Designed.Next.find(Code);
    return Found == Designed.Next.end() ? 0 : Found->second;
}

// The longest state read between the two steady codes of a step, of neither
// code, when it lasts long enough to be more than the pen's passing mixture: a
// state too short to be read as a step of its own.
std::optional<TCodeRun> TWheelChecker::PassingState(const TBadStep& Step,
                                                    const std::vector<TColourRun>& Runs,
                                                    double Radius) const {
    const double Least =
        (2.0 * std::abs(Widening()) + ShortStateRoundingPixels) / Radius * DegreesPerRadian;
    std::optional<TCodeRun> Longest;
    for (const TColourRun& Run : Runs) {
        if (Run.Value == Step.From || Run.Value == Step.To) continue;
        const double Middle = FSampler.AngleOf(Run.Start + Run.Length / 2.0);
        const double Past = AngleIn360(Middle - Step.Ends);
        if (Past >= Step.Begins - Step.Ends) continue;
        if (FSampler.AngleOf(Run.Length) < Least) continue;
        if (!Longest || Run.Length > Longest->Length) Longest = TCodeRun{Run.Start, Run.Length, Run.Value};
    }
    return Longest;
}

void TWheelChecker::AddStepFindings(const TCodeSteps& Steps, const TDesignedCodes& Designed,
                                    TCodeKind Kind, int Bits, double Radius,
                                    const TCircleColours& Codes) {
    const std::vector<TColourRun> Runs = CircleRuns(Codes);
    const double CellAngle = 360.0 / double(std::max<size_t>(Designed.AtPosition.size(), 1));
    // One finding for a wheel that counts the other way. (A quadrature pair the
    // other way round is a phase of -90 degrees, found apart.)
    if (Steps.Reversed && Kind != TCodeKind::Quadrature) {
        const bool DesignUp = FDesign.Direction == drIncrCW;
        Add(TFindingKind::Direction, TSeverity::Fault, 0, 0.0, Radius,
            std::string("the codes count ") + (DesignUp ? "down" : "up") +
                " as the wheel turns clockwise; the design counts " + (DesignUp ? "up" : "down") +
                ": the wheel is laid out for the other direction");
    }
    int Listed = 0;
    for (const TBadStep& Step : Steps.Bad) {
        if (Listed++ == MaxListedFindings) {
            Add(TFindingKind::CodeOrder, TSeverity::Fault, 0, Step.Angle, Radius,
                "and " + std::to_string(Steps.Bad.size() - MaxListedFindings) +
                    " more faulty steps");
            break;
        }
        const std::string Between = CodeText(Step.From, Bits) + " to " + CodeText(Step.To, Bits);
        const std::optional<TCodeRun> Short =
            Step.Glitch ? PassingState(Step, Runs, Radius) : std::nullopt;
        if (Short) {
            const double Lasts = FSampler.AngleOf(Short->Length);
            const double Middle = FSampler.AngleOf(Short->Start + Short->Length / 2.0);
            Add(TFindingKind::CodeGlitch, TSeverity::Fault, 0, Middle, Radius,
                "state " + CodeText(Short->Code, Bits) + " lasts " +
                    Whole(Lasts / CellAngle * 100.0) + " % of a cell at " + AngleText(Middle) +
                    ", between " + CodeText(Step.From, Bits) + " and " + CodeText(Step.To, Bits) +
                    ": too short to be read as a step of its own");
        } else if (Step.Glitch)
            Add(TFindingKind::CodeGlitch, TSeverity::Fault, 0, Step.Angle, Radius,
                std::to_string(std::popcount(Step.From ^ Step.To)) + " bits change at once at " +
                    AngleText(Step.Angle) + " (" + Between + ")");
        else
            Add(TFindingKind::CodeOrder, TSeverity::Fault, 0, Step.Angle, Radius,
                "the code steps from " + Between + " at " + AngleText(Step.Angle) +
                    "; the design has " + CodeText(NextCode(Designed, Step.From), Bits) + " next");
    }
}

// Gray and binary wheels hold every code once.
void TWheelChecker::AddCodeCountFindings(const std::vector<TSteadyCode>& Steady,
                                         const TDesignedCodes& Designed, int Bits, double Radius) {
    std::map<uint32_t, int> Seen;
    for (const TSteadyCode& Stretch : Steady)
        ++Seen[Stretch.Code];
    const int32_t P = int32_t(Designed.AtPosition.size());
    for (const auto& [Value, At] : Designed.FirstAt) {
        const int Count = Seen.count(Value) ? Seen[Value] : 0;
        if (Count == 1) continue;
        const double Angle = (CellEdgeAngle(P, At) + CellEdgeAngle(P, At + 1)) / 2.0;
        Add(TFindingKind::CodeOrder, TSeverity::Fault, 0, Angle, Radius,
            "code " + CodeText(Value, Bits) +
                (Count == 0 ? " is missing" : " appears " + std::to_string(Count) + " times") +
                " (designed once, at " + AngleText(Angle) + ")");
    }
}

// Quadrature: how far track 2 lies from track 1, in degrees of the cycle.
void TWheelChecker::CheckPhase(TCheckReport& Report) {
    TCodeCheck& Code = Report.Code;
    Code.DesignedPhase = 90.0;
    const double CellAngle = 360.0 / Code.Positions;
    const double Lead = Report.Tracks[1].Offset - Report.Tracks[0].Offset;
    Code.Phase = Code.DesignedPhase + Lead / CellAngle * 90.0;
    if (std::abs(Code.Phase - Code.DesignedPhase) > PhaseTolerance)
        Add(TFindingKind::Phase, TSeverity::Fault, 0, Report.Tracks[1].Offset, FPlans[2].MidRadius,
            "track 2 lies " + Fixed(Code.Phase, 1) + "° of the cycle from track 1, designed " +
                Whole(Code.DesignedPhase) + "° (a quarter cycle)");
}

std::string CodeSummary(const TCodeCheck& Code) {
    const char* Names[] = {"", "Gray", "binary", "quadrature"};
    std::string Summary =
        std::string(Names[int(Code.Kind)]) + " code: " + std::to_string(Code.PositionsRead) +
        " steady codes read round the wheel, " + std::to_string(Code.Positions) + " designed";
    if (Code.Kind == TCodeKind::Quadrature)
        Summary += "; track 2 " + Fixed(Code.Phase, 1) + "° of the cycle from track 1";
    return Summary + (Code.Ok ? "; every step as designed" : "; see the findings");
}

// The code read across the tracks: the designed codes, the steady codes read
// round the wheel, the steps between them, and the findings in words.
void TWheelChecker::CheckCode(TCheckReport& Report) {
    TCodeCheck& Code = Report.Code;
    // A single-track Gray code is read at its sensors, on track 1 alone.
    if (FDesign.Sensors > 0 && !FDesign.SensorCells.empty()) {
        CheckSensorCode(Report);
        return;
    }
    const std::optional<TCodeKind> Kind = CodeKindOf(FDesign.WheelType);
    if (!Kind) return;
    Code.Kind = *Kind;
    const int Bits = Code.Kind == TCodeKind::Quadrature ? 2 : FDesign.TrackCount;
    // A design record can name a two-track code with one track drawn; the
    // window and the command line never make one, but nothing is read past
    // the tracks there are.
    if (Bits > int(Report.Tracks.size())) {
        Code.Summary = "not read: the code needs " + std::to_string(Bits) + " tracks, the wheel has " +
                       std::to_string(Report.Tracks.size());
        return;
    }
    for (int k = 1; k <= Bits; ++k) {
        const TTrackState State = Report.Tracks[size_t(k - 1)].State;
        if (State == TTrackState::Unreadable || State == TTrackState::Blank) {
            Code.Summary = "not read: track " + std::to_string(k) + " is unreadable";
            return;
        }
    }
    Code.Read = true;

    std::vector<std::string> TrackCells;
    double Innermost = FPlans[1].MidRadius;
    for (int k = 1; k <= Bits; ++k) {
        TrackCells.push_back(FPlans[k].Expected);
        Innermost = std::min(Innermost, FPlans[k].MidRadius);
    }
    const int32_t P = FPlans[1].Cells;
    Code.Positions = P;
    const TDesignedCodes Designed = DesignedCodes(TrackCells, P);

    const double Window = std::min(StepWindowPixels / Innermost * DegreesPerRadian, 180.0 / P);
    const TCircleColours Codes = CodesRead(Bits);
    const std::vector<TSteadyCode> Steady = SteadyCodes(Codes, FSampler, Window);
    Code.PositionsRead = int32_t(Steady.size());

    const TCodeSteps Steps = CodeSteps(Steady, Designed, Code.Kind != TCodeKind::Binary);
    Code.Glitches = Steps.Glitches;
    Code.OutOfOrder = Steps.OutOfOrder;
    AddStepFindings(Steps, Designed, Code.Kind, Bits, Innermost, Codes);
    if (Code.Kind == TCodeKind::Quadrature)
        CheckPhase(Report);
    else
        AddCodeCountFindings(Steady, Designed, Bits, Innermost);

    const bool Faulty = Steps.Reversed || !Steps.Bad.empty() ||
                        std::any_of(FFindings.begin(), FFindings.end(), [](const TCheckFinding& F) {
                            return F.Track == 0 && F.Severity == TSeverity::Fault;
                        });
    Code.Ok = !Faulty;
    Code.Summary = CodeSummary(Code);
    // Swapped tracks are read back in their places: the code says what else is amiss.
    std::string Swapped;
    for (int k = 1; k <= Bits; ++k)
        if (FHolds[k] > k)
            Swapped += (Swapped.empty() ? "" : ", ") + std::to_string(k) + " and " +
                       std::to_string(FHolds[k]);
    if (!Swapped.empty()) Code.Summary += " (read with tracks " + Swapped + " swapped back)";
}

// A wheel with sensors: track 1 as they read it.
void TWheelChecker::CheckSensorCode(TCheckReport& Report) {
    const TTrackCheck& Track = Report.Tracks.front();
    if (Track.State == TTrackState::Unreadable || Track.State == TTrackState::Blank) {
        Report.Code.Kind = TCodeKind::SingleTrack;
        Report.Code.SensorAngles = SensorAngles(FDesign);
        Report.Code.Summary = "not read: track 1 is unreadable";
        return;
    }
    const double Radius = FPlans[1].MidRadius;
    const double Window = std::min(StepWindowPixels / Radius * DegreesPerRadian,
                                   180.0 / std::max(FPlans[1].Cells, 1));
    TStgcReading Read =
        ReadSingleTrackCode(FMidColours[1], FDesign, Radius, Window, MaxListedFindings);
    Report.Code = std::move(Read.Code);
    for (TCheckFinding& Finding : Read.Findings)
        FFindings.push_back(std::move(Finding));
}

TCheckReport TWheelChecker::Run() {
    TCheckReport Report;
    Report.Side = FImage.Width();
    FMicrometresPerPixel = MicrometresPerInch * FDesign.OuterDiameter / std::max(Report.Side, 1);
    Report.MicrometresPerPixel = FMicrometresPerPixel;
    Report.PrinterDpi = FOptions.PrinterDpi;
    Report.Artwork = FOptions.Artwork;
    Report.Artwork.KerfMicrons = 0;  // an image has no cut paths
    const int Tracks = std::clamp(FDesign.TrackCount, 0, MaxTracks);
    for (int k = 1; k <= Tracks; ++k) {
        FHolds[k] = k;
        FPlans[k] = PlanOf(k);
        const TTrackPlan& Plan = FPlans[k];
        TTrackCheck Track;
        Track.Track = k;
        Track.Cells = Plan.Cells;
        Track.FilledCells = int32_t(std::count(Plan.Expected.begin(), Plan.Expected.end(), '1'));
        Track.DesignedDuty = Plan.Cells > 0 ? double(Track.FilledCells) / Plan.Cells : 0.0;
        Track.ExpectedDuty =
            FExact && Plan.Cells > 0 ? ExpectedDuty(k, Plan.MidRadius) : Track.DesignedDuty;
        if (!Plan.PastCentre.empty())
            CheckTrackPastCentre(Plan, Track);
        else if (Plan.Cells > 0)
            CheckCodedTrack(Plan, Track);
        else
            CheckBlankTrack(Plan, Track);
        Report.Tracks.push_back(std::move(Track));
    }
    NameSwaps(Report);
    NameSharedTurn(Report);
    // A scan's place and size are its registration's.
    if (!Scan()) CheckOuterRing();
    CheckBands(Report);
    CheckCode(Report);

    // Faults before warnings; each by track (the code across them last), in the
    // order found.
    std::stable_sort(FFindings.begin(), FFindings.end(),
                     [](const TCheckFinding& A, const TCheckFinding& B) {
                         auto Key = [](const TCheckFinding& F) {
                             return std::tuple(F.Severity == TSeverity::Warning,
                                               F.Track == 0 ? MaxTracks + 1 : F.Track);
                         };
                         return Key(A) < Key(B);
                     });
    Report.Findings = std::move(FFindings);
    return Report;
}

}  // namespace

std::string DesignedCells(const TWheelDesign& Design, int k) {
    const bool Coded = !Design.Blank[k] && Design.CellCounts[k] > 0;
    if (!Coded) return "";
    // The cells as the rows count them; a Gray track's each span several code
    // positions of its pattern, and the code's positions are the outer track's.
    const int32_t Cells = RowCellCount(Design, k);
    const int32_t Span = std::max(Design.CellCounts[k] / Cells, 1);
    std::string Expected;
    for (int32_t i = 0; i < Cells; ++i)
        Expected += CellDrawnFilled(Design, k, i * Span + 1) ? '1' : '0';
    return Expected;
}

int TCheckReport::Faults() const {
    return int(std::count_if(Findings.begin(), Findings.end(), [](const TCheckFinding& F) {
        return F.Severity == TSeverity::Fault;
    }));
}

int TCheckReport::Warnings() const {
    return int(Findings.size()) - Faults();
}

TCheckReport CheckWheel(const TBitmap& Image, const TWheelDesign& Design,
                        const TCheckOptions& Options) {
    if (!Options.Artwork.Mirror) return TWheelChecker(Image, Design, Options).Run();
    // A mirrored drawing is read flipped back, as the wheel it prints.
    TBitmap Flipped(Image.Width(), Image.Height());
    std::copy(Image.Bits(), Image.Bits() + Image.BitsSize(), Flipped.Bits());
    MirrorRows(Flipped, 0, Flipped.Height());
    return TWheelChecker(Flipped, Design, Options).Run();
}

std::optional<std::string> ImageSizeFault(int Width, int Height, const TWheelDesign& Design) {
    const int32_t Side = FullSizeSide(Design);
    if (Width == Side && Height == Side) return std::nullopt;
    return "the image is " + std::to_string(Width) + " x " + std::to_string(Height) +
           " pixels; the entries make a wheel of " + std::to_string(Side) + " x " +
           std::to_string(Side) + " pixels";
}

namespace {

// Each state's words in the text report and its name in the JSON report, in one place.
struct TStateNames {
    TTrackState State;
    const char* Text;
    const char* Key;
};
constexpr TStateNames StateNames[] = {
    {TTrackState::Ok, "reads as designed", "ok"},
    {TTrackState::Blank, "blank", "blank"},
    {TTrackState::Wrong, "does not read as designed", "wrong"},
    {TTrackState::Unreadable, "unreadable", "unreadable"},
};

const TStateNames* NamesOf(TTrackState State) {
    for (const TStateNames& Names : StateNames)
        if (Names.State == State) return &Names;
    return nullptr;
}

}  // namespace

const char* TrackStateText(TTrackState State) {
    const TStateNames* Names = NamesOf(State);
    return Names ? Names->Text : "";
}

const char* TrackStateKey(TTrackState State) {
    const TStateNames* Names = NamesOf(State);
    return Names ? Names->Key : "";
}

}  // namespace pulsedisc
