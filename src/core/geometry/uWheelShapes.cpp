#include "uWheelShapes.h"

#include <cmath>
#include <numbers>

#include "uExactGeometry.h"
#include "uNumberText.h"
#include "uSlottedDisc.h"
#include "uStgcCodes.h"
#include "uWheelGeometry.h"

namespace pulsedisc {

namespace {

// The renderer's rounding of a polar point to a pixel, relative to the centre, y up.
TPoint2 RoundedPixel(int32_t Radius, float Angle) {
    const TPixel P = PolarPixel(0, 0, Radius, Angle);
    return {double(P.X), double(-P.Y)};
}

int Tracks(const TWheelDesign& Design) {
    return std::min<int>(Design.TrackCount, MaxTracks);
}

TWheelShapes ArtworkShapes(const TWheelDesign& Design) {
    const int32_t SidePixels = FullSizeSide(Design);
    const TWheelGeometry G = WheelGeometry(Design, SidePixels);
    const double Inch = 1.0 / Design.PixelsPerInch;  // one pixel

    TWheelShapes S;
    S.Style = TExportStyle::Artwork;
    S.Side = SidePixels * Inch;
    S.CentreX = (G.CentreX + 0.5) * Inch;
    S.CentreY = (G.CentreY + 0.5) * Inch;
    S.PenWidth = FullSizePenWidth * Inch;
    S.InkBackground = Design.Negative;
    S.OuterRadius = G.OuterRadius * Inch;
    S.HubRadius = G.HubRadius * Inch;

    S.Circles.push_back(G.OuterRadius * Inch);
    for (int k = 1; k <= Tracks(Design); ++k) {
        if (Design.Blank[k]) continue;
        const int32_t Ro = G.TrackOuterEdge(k), Ri = G.TrackInnerEdge(k);
        // A circle drawn twice paints nothing new.
        if (S.Circles.back() != Ro * Inch) S.Circles.push_back(Ro * Inch);
        S.Circles.push_back(Ri * Inch);
        const int32_t N = Design.CellCounts[k];
        bool LastFilled = false;
        // The last cell's end is the first one's start, a whole turn on.
        const bool FirstFilled = CellDrawnFilled(Design, k, 1);
        for (int32_t i = 1; i <= N; ++i) {
            const bool Filled = CellDrawnFilled(Design, k, i);
            const bool SharedEdge = LastFilled;  // stroked already with the cell before
            LastFilled = Filled;
            if (!Filled) continue;
            const float A0 = CellEdgeAngle(N, i - 1), A1 = CellEdgeAngle(N, i);
            S.Cells.push_back({Ri * Inch, Ro * Inch, A0, A1});
            for (const float A : {A0, A1}) {
                if (SharedEdge && A == A0) continue;
                if (i == N && FirstFilled && A == A1) continue;
                const TPoint2 From = RoundedPixel(Ri, A), To = RoundedPixel(Ro, A);
                S.Edges.push_back({{From.X * Inch, From.Y * Inch}, {To.X * Inch, To.Y * Inch}});
            }
        }
    }
    if (S.Circles.back() != G.HubRadius * Inch) S.Circles.push_back(G.HubRadius * Inch);
    const double H = S.HubRadius;
    S.Marks.push_back({{0, H}, {0, -H}});
    S.Marks.push_back({{-H, 0}, {H, 0}});
    // The sensor marks where the image has them, on the rim of track 1.
    for (const TSensorTick& Tick : SensorTicks(Design, G.TrackWidth)) {
        const TPoint2 From = PolarPoint(S.OuterRadius, Tick.Angle);
        const TPoint2 To = PolarPoint(S.OuterRadius - Tick.Length * Inch, Tick.Angle);
        S.Marks.push_back({From, To});
    }
    return S;
}

TWheelShapes ExactShapes(const TWheelDesign& Design, const TArtworkOptions& Options) {
    CheckEdgeOffset(Design, Options);
    CheckKerf(Design, Options);
    TWheelShapes S;
    S.Style = TExportStyle::Exact;
    S.OuterRadius = double(Design.OuterDiameter) / 2;
    S.HubRadius = double(Design.InnerDiameter) / 2;
    S.Side = 2 * S.OuterRadius + 2 * ExactMarginInches;
    S.CentreX = S.CentreY = S.Side / 2;
    S.PenWidth = 0;

    // The filled runs' edges move by the offset; a negative's ink is the clear
    // runs, whose edges are the same lines seen from the other side.
    const double Offset = Options.EdgeOffsetMicrons / MicrometresPerInch;
    const double InkOffset = Design.Negative ? -Offset : Offset;
    // A slotted disc has no ink: its slots are cut paths as its outline is.
    if (Options.Slotted)
        for (const TSlotRing& Ring : SlotRings(Design, Options, TSlotOutline::CutPath))
            for (const TAngleRun& Run : Ring.Runs)
                S.Slots.push_back(
                    {Ring.InnerRadius, Ring.OuterRadius, Run.A0, Run.A1, Ring.EdgeOffset});
    for (int k = 1; k <= ExactTrackCount(Design) && !Options.Slotted; ++k) {
        const TExactTrack Track = ExactTrack(Design, k);
        const std::vector<TAngleRun> Runs =
            Design.Negative ? ClearRuns(Design, k) : FilledRuns(Design, k);
        for (const TAngleRun& Run : Runs)
            S.Cells.push_back({Track.InnerRadius, Track.OuterRadius, Run.A0, Run.A1,
                               Run.IsRing() ? 0.0 : InkOffset});
    }
    // The cut paths: the part keeps its outer edge and its hub hole once the
    // beam has taken half its kerf from each side of the line.
    const double HalfKerf = Options.KerfMicrons / MicrometresPerInch / 2;
    S.Circles = {S.OuterRadius + HalfKerf, S.HubRadius - HalfKerf};
    const double H = S.HubRadius;
    S.Marks.push_back({{0, H}, {0, -H}});
    S.Marks.push_back({{-H, 0}, {H, 0}});
    // The sensor marks in the margin just outside the outer circle, head 1's
    // longer; the track itself stays clear of them.
    const std::vector<double> Angles = SensorAngles(Design);
    for (size_t h = 0; h < Angles.size(); ++h) {
        const double Length = (h == 0 ? 0.8 : 0.4) * ExactMarginInches;
        S.Marks.push_back({PolarPoint(S.OuterRadius, Angles[h]),
                           PolarPoint(S.OuterRadius + Length, Angles[h])});
    }
    return S;
}

// "Gray": the wheel type's name as the command line spells it, capitalised.
std::string TypeName(int32_t WheelType) {
    if (WheelType < 0 || WheelType >= int32_t(WheelTypeKeys.size())) return "Wheel";
    std::string Name(WheelTypeKeys[std::size_t(WheelType)]);
    Name[0] = char(Name[0] - 'a' + 'A');
    return Name;
}

}  // namespace

double TSector::StartAt(double Radius) const {
    return EdgeOffset == 0 ? A0 : A0 - OffsetAngle(EdgeOffset, Radius);
}

double TSector::EndAt(double Radius) const {
    return EdgeOffset == 0 ? A1 : A1 + OffsetAngle(EdgeOffset, Radius);
}

TWheelShapes WheelShapes(const TWheelDesign& Design, const TArtworkOptions& Options) {
    if (Options.Style == TExportStyle::Exact) return ExactShapes(Design, Options);
    CheckEdgeOffset(Design, Options);  // refuses any offset or kerf with the artwork
    CheckKerf(Design, Options);
    return ArtworkShapes(Design);
}

TPoint2 PolarPoint(double Radius, double AngleDegrees) {
    const double A = AngleDegrees * (std::numbers::pi / 180.0);
    return {Radius * std::cos(A), Radius * std::sin(A)};
}

std::string DesignSummary(const TWheelDesign& Design, const TArtworkOptions& Options) {
    std::string Text = TypeName(Design.WheelType);
    const int T = Tracks(Design);
    Text += ", " + std::to_string(T) + (T == 1 ? " track" : " tracks");
    Text += ", OD " + FormatDiameter(Design.OuterDiameter) + " in";
    Text += ", ID " + FormatDiameter(Design.InnerDiameter) + " in";
    Text += ", cells ";
    for (int k = 1; k <= T; ++k) {
        if (k > 1) Text += "/";
        Text += Design.Blank[k] ? std::string("blank") : std::to_string(Design.CellCounts[k]);
    }
    Text +=
        Design.Direction == drIncrCCW ? ", increasing counter-clockwise" : ", increasing clockwise";
    if (Design.Negative) Text += ", negative";
    if (Design.Sensors > 0) Text += ", " + SensorAnglesText(Design);
    // The artwork's pen and radii come from the pixels; the exact style has none.
    if (Options.Style == TExportStyle::Exact)
        Text += ", " + ArtworkOptionsText(Options);
    else
        Text += ", artwork at " + std::to_string(Design.PixelsPerInch) + " ppi";
    return Text;
}

}  // namespace pulsedisc
