#include "uWheelShapes.h"

#include <cmath>
#include <numbers>

#include "uNumberText.h"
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
        for (int32_t i = 1; i <= N; ++i) {
            const bool Filled = CellDrawnFilled(Design, k, i);
            const bool SharedEdge = LastFilled;  // stroked already with the cell before
            LastFilled = Filled;
            if (!Filled) continue;
            const float A0 = CellEdgeAngle(N, i - 1), A1 = CellEdgeAngle(N, i);
            S.Cells.push_back({Ri * Inch, Ro * Inch, A0, A1});
            for (const float A : {A0, A1}) {
                if (SharedEdge && A == A0) continue;
                const TPoint2 From = RoundedPixel(Ri, A), To = RoundedPixel(Ro, A);
                S.Edges.push_back({{From.X * Inch, From.Y * Inch}, {To.X * Inch, To.Y * Inch}});
            }
        }
    }
    if (S.Circles.back() != G.HubRadius * Inch) S.Circles.push_back(G.HubRadius * Inch);
    const double H = S.HubRadius;
    S.Marks.push_back({{0, H}, {0, -H}});
    S.Marks.push_back({{-H, 0}, {H, 0}});
    return S;
}

TWheelShapes ExactShapes(const TWheelDesign& Design) {
    TWheelShapes S;
    S.Style = TExportStyle::Exact;
    S.OuterRadius = double(Design.OuterDiameter) / 2;
    S.HubRadius = double(Design.InnerDiameter) / 2;
    S.Side = 2 * S.OuterRadius + 2 * ExactMarginInches;
    S.CentreX = S.CentreY = S.Side / 2;
    S.PenWidth = 0;

    const int T = Tracks(Design);
    const double Width = T > 0 ? (S.OuterRadius - S.HubRadius) / T : 0;
    for (int k = 1; k <= T; ++k) {
        const double Ro = S.OuterRadius - (k - 1) * Width, Ri = S.OuterRadius - k * Width;
        if (Design.Blank[k]) {
            if (Design.Negative) S.Cells.push_back({Ri, Ro, 0, 360});
            continue;
        }
        const int32_t N = Design.CellCounts[k];
        for (int32_t i = 1; i <= N; ++i) {
            if (CellDrawnFilled(Design, k, i) == Design.Negative) continue;
            S.Cells.push_back({Ri, Ro, 360.0 * (i - 1) / N, 360.0 * i / N});
        }
    }
    S.Circles = {S.OuterRadius, S.HubRadius};
    const double H = S.HubRadius;
    S.Marks.push_back({{0, H}, {0, -H}});
    S.Marks.push_back({{-H, 0}, {H, 0}});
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

TWheelShapes WheelShapes(const TWheelDesign& Design, TExportStyle Style) {
    return Style == TExportStyle::Exact ? ExactShapes(Design) : ArtworkShapes(Design);
}

TPoint2 PolarPoint(double Radius, double AngleDegrees) {
    const double A = AngleDegrees * (std::numbers::pi / 180.0);
    return {Radius * std::cos(A), Radius * std::sin(A)};
}

std::string DesignSummary(const TWheelDesign& Design, TExportStyle Style) {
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
    // The artwork's pen and radii come from the pixels; the exact style has none.
    if (Style == TExportStyle::Exact)
        Text += ", exact";
    else
        Text += ", artwork at " + std::to_string(Design.PixelsPerInch) + " ppi";
    return Text;
}

}  // namespace pulsedisc
