#include "uWheelShapes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <numbers>

#include "uErrors.h"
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

constexpr double ZeroMarkMm = 0.5;         // the zero mark's longest reach in from the rim
constexpr double RegistrationArmMm = 2.0;  // half a registration cross
constexpr double LabelHeightMm = 2.5;      // the label's capitals at most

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

// Film: a negative for contact printing, or a drawing for the emulsion side.
bool ForFilm(const TWheelDesign& Design, const TArtworkOptions& Options) {
    return (Design.Negative && !Options.Slotted) || Options.Mirror;
}

TWheelShapes ExactShapes(const TWheelDesign& Design, const TArtworkOptions& Options) {
    CheckEdgeOffset(Design, Options);
    CheckKerf(Design, Options);
    TWheelShapes S;
    S.Style = TExportStyle::Exact;
    S.OuterRadius = double(Design.OuterDiameter) / 2;
    S.HubRadius = double(Design.InnerDiameter) / 2;
    const bool Film = ForFilm(Design, Options);
    S.Side = 2 * S.OuterRadius + 2 * (Film ? FilmMarginInches : ExactMarginInches);
    S.CentreX = S.CentreY = S.Side / 2;
    S.PenWidth = 0;
    // A negative is the positive's colours swapped: the square ink, the filled
    // runs (their edges moved by the offset, as in the positive) paper. A
    // slotted disc is cut, not inked, whatever its polarity.
    S.InkBackground = Design.Negative && !Options.Slotted;

    const double Offset = Options.EdgeOffsetMicrons / MicrometresPerInch;
    // A slotted disc has no ink: its slots are cut paths as its outline is.
    if (Options.Slotted)
        for (const TSlotRing& Ring : SlotRings(Design, Options, TSlotOutline::CutPath))
            for (const TAngleRun& Run : Ring.Runs)
                S.Slots.push_back(
                    {Ring.InnerRadius, Ring.OuterRadius, Run.A0, Run.A1, Ring.EdgeOffset});
    for (int k = 1; k <= ExactTrackCount(Design) && !Options.Slotted; ++k) {
        const TExactTrack Track = ExactTrack(Design, k);
        for (const TAngleRun& Run : FilledRuns(Design, k))
            S.Cells.push_back({Track.InnerRadius, Track.OuterRadius, Run.A0, Run.A1,
                               Run.IsRing() ? 0.0 : Offset});
    }
    // The cut paths: the part keeps its outer edge and its hub hole once the
    // beam has taken half its kerf from each side of the line.
    const double HalfKerf = Options.KerfMicrons / MicrometresPerInch / 2;
    S.Circles = {S.OuterRadius + HalfKerf, S.HubRadius - HalfKerf};
    const double H = S.HubRadius;
    S.Marks.push_back({{0, H}, {0, -H}});
    S.Marks.push_back({{-H, 0}, {H, 0}});
    // The zero mark: a short radial line in from the rim at 0 degrees, where
    // track 1 starts, left on the part once its outer edge is cut.
    if (ExactTrackCount(Design) >= 1) {
        const TExactTrack First = ExactTrack(Design, 1);
        const double Length =
            std::min(ZeroMarkMm / MmPerInch, (First.OuterRadius - First.InnerRadius) / 4);
        S.Marks.push_back({PolarPoint(S.OuterRadius - Length, 0), PolarPoint(S.OuterRadius, 0)});
    }
    // The sensor marks in the margin just outside the outer circle, head 1's
    // longer; the track itself stays clear of them.
    const std::vector<double> Angles = SensorAngles(Design);
    for (size_t h = 0; h < Angles.size(); ++h) {
        const double Length = (h == 0 ? 0.8 : 0.4) * ExactMarginInches;
        S.Marks.push_back({PolarPoint(S.OuterRadius, Angles[h]),
                           PolarPoint(S.OuterRadius + Length, Angles[h])});
    }
    // Film: a registration cross on each axis halfway across the margin, so
    // that the film lines up with the next layer or the part.
    if (Film) {
        const double Reach = S.OuterRadius + FilmMarginInches / 2;
        const double Arm = RegistrationArmMm / MmPerInch;
        for (const double A : {0.0, 90.0, 180.0, 270.0}) {
            const TPoint2 C = PolarPoint(Reach, A);
            S.Marks.push_back({{C.X - Arm, C.Y}, {C.X + Arm, C.Y}});
            S.Marks.push_back({{C.X, C.Y - Arm}, {C.X, C.Y + Arm}});
        }
    }
    return S;
}

// A sans-serif face's letters advance about this part of its size each.
constexpr double LabelAdvancePerEm = 0.6;
// Room kept between the label and any edge it sits beside.
constexpr double LabelClearanceMm = 0.3;

// The label's box, Height tall and Width wide, centred below the centre with
// its top Top from it, fits between radii Inner and Outer.
bool LabelFits(double Inner, double Outer, double Top, double Height, double Width) {
    const double Bottom = Top + Height;
    return Top >= Inner && std::hypot(Width / 2, Bottom) <= Outer;
}

// The label centred below the centre where it covers no cell: on a slotted
// disc's hub ring, else on its rim, else outside the disc, the drawing grown
// to hold it. As tall as the band it sits on allows, at most LabelHeightMm.
void PlaceLabel(TWheelShapes& S, const TArtworkOptions& Options) {
    const std::string& Text = Options.Label;
    if (Text.empty()) return;
    const double Clear = LabelClearanceMm / MmPerInch;
    const auto WidthOf = [&](double Height) {
        return double(Text.size()) * LabelAdvancePerEm * Height / LabelCapitalsPerEm;
    };
    S.Label.Text = Text;
    if (Options.Slotted && Options.Style == TExportStyle::Exact) {
        const double Hub = Options.HubRingMm / MmPerInch, Rim = Options.RimMm / MmPerInch;
        const struct {
            double Inner, Outer;
        } Bands[] = {{S.HubRadius, S.HubRadius + Hub}, {S.OuterRadius - Rim, S.OuterRadius}};
        for (const auto& Band : Bands) {
            const double Height =
                std::min(LabelHeightMm / MmPerInch, 0.6 * (Band.Outer - Band.Inner));
            const double Top = Band.Inner + Clear;
            if (Height > 0 && LabelFits(Band.Inner + Clear, Band.Outer - Clear, Top, Height,
                                        WidthOf(Height))) {
                S.Label.Height = Height;
                S.Label.At = {0, -(Top + Height)};
                return;
            }
        }
    }
    // Below the disc, its top a clearance off the outer circle.
    S.Label.Height = LabelHeightMm / MmPerInch;
    const double Bottom = S.OuterRadius + Clear + S.Label.Height;
    S.Label.At = {0, -Bottom};
    const double Room = std::min({S.CentreX, S.CentreY, S.Side - S.CentreX, S.Side - S.CentreY});
    const double Needed = std::max(Bottom, WidthOf(S.Label.Height) / 2) + Clear;
    if (Needed > Room) {
        const double Grow = Needed - Room;
        S.Side += 2 * Grow;
        S.CentreX += Grow;
        S.CentreY += Grow;
    }
}

// The angle A reflected left for right: 180 - A, from 0 up to 360.
double Reflected(double A) {
    const double R = std::fmod(180.0 - A, 360.0);
    return R < 0 ? R + 360.0 : R;
}

// The whole drawing flipped left for right about the square's middle.
void Mirror(TWheelShapes& S) {
    S.Mirrored = true;
    S.CentreX = S.Side - S.CentreX;
    for (std::vector<TSector>* List : {&S.Cells, &S.Slots}) {
        for (TSector& C : *List) {
            if (C.IsRing()) continue;
            const double A0 = Reflected(C.A1), Span = C.A1 - C.A0;
            C.A0 = A0;
            C.A1 = A0 + Span;
        }
        // Each track's shapes back in angle order.
        std::stable_sort(List->begin(), List->end(), [](const TSector& A, const TSector& B) {
            return A.OuterRadius != B.OuterRadius ? A.OuterRadius > B.OuterRadius : A.A0 < B.A0;
        });
    }
    for (std::vector<TSegment>* List : {&S.Edges, &S.Marks})
        for (TSegment& L : *List) {
            L.From.X = -L.From.X;
            L.To.X = -L.To.X;
        }
    S.Label.At.X = -S.Label.At.X;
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
    TWheelShapes S;
    if (Options.Style == TExportStyle::Exact) {
        S = ExactShapes(Design, Options);
    } else {
        CheckEdgeOffset(Design, Options);  // refuses any offset or kerf with the artwork
        CheckKerf(Design, Options);
        S = ArtworkShapes(Design);
    }
    if (const std::optional<std::string> Fault = LabelFault(Options.Label))
        RaiseError(TErrorKind::Entries, "Cannot engrave the label: " + *Fault + ".");
    PlaceLabel(S, Options);
    if (Options.Mirror) Mirror(S);
    return S;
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
        Text += ", artwork at " + std::to_string(Design.PixelsPerInch) + " ppi" +
                (Options.Mirror ? ", mirrored" : "");
    return Text;
}

}  // namespace pulsedisc
