/*
 * Rasterises a sector drawing row by row. Each ring becomes a painter that finds a row's pixels
 * between its two radii and keeps those inside its angle runs, either by crossing the row with the
 * runs' offset edge lines or, when no edge crosses, by testing one pixel. Each row is painted in a
 * fixed order: paper, filled rings in ink, holes in paper, outlines in ink, hub cross.
 */
#include "uSectorPaint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "uRowBands.h"

namespace pulsedisc {

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// The angle of (X, Y), y up, in [0, 360).
double AngleOf(double X, double Y) {
    const double A = std::atan2(Y, X) * DegreesPerRadian;
    return A < 0 ? A + 360.0 : A;
}

// One edge of a run as a line: the pixels with -Sin X + Cos Y >= C (a start
// edge) or <= C (an end edge) lie on the run's side.
struct TEdge {
    double Angle;  // the radial edge's, in [0, 360)
    double Sin, Cos;
    double C;
    bool Start;
};

// Where an edge's line crosses a row: pixels at X >= At take RightFilled.
struct TCrossing {
    double At;
    bool RightFilled;
};

class TRingPainter {
public:
    // Any run that IsRing makes the whole ring painted with no edges; otherwise each run gives a
    // start and an end edge, sorted by angle for PaintInterval's search.
    explicit TRingPainter(const TSectorRing& Ring)
        : FRing(Ring),
          FInner2(Ring.InnerRadius * Ring.InnerRadius),
          FOuter2(Ring.OuterRadius * Ring.OuterRadius) {
        for (const TAngleRun& Run : Ring.Runs)
            FWhole = FWhole || Run.IsRing();
        if (FWhole) return;
        for (const TAngleRun& Run : Ring.Runs) {
            AddEdge(Run.A0, -Ring.Offset, true);
            AddEdge(Run.A1, Ring.Offset, false);
        }
        std::sort(FEdges.begin(), FEdges.end(),
                  [](const TEdge& A, const TEdge& B) { return A.Angle < B.Angle; });
        const double Reach = std::abs(Ring.Offset);
        // The angle by which PaintInterval widens its window: the offset's angle at the inner
        // radius, or 90 degrees when the offset reaches the inner radius.
        FSpread = Ring.InnerRadius > Reach ? std::abs(OffsetAngle(Reach, Ring.InnerRadius)) : 90.0;
    }

    // Paints the ring's pixels of the row Y (y up), Row being its index.
    template <typename TPaint>
    void PaintRow(int Y, TPaint&& Paint, std::vector<TCrossing>& Scratch) const {
        if (FRing.Runs.empty()) return;
        const double Y2 = double(Y) * Y;
        if (Y2 >= FOuter2) return;
        // XO is the largest x with x^2 + Y^2 < Outer^2, the sqrt estimate corrected both ways;
        // outer radius 10.5 at Y = 0 gives 10, as 121 >= 110.25.
        int XO = int(std::floor(std::sqrt(FOuter2 - Y2)));
        while (XO >= 0 && double(XO) * XO + Y2 >= FOuter2)
            --XO;
        while (double(XO + 1) * (XO + 1) + Y2 < FOuter2)
            ++XO;
        if (XO < 0) return;
        // Outside the inner circle the row is one interval; otherwise XI, the smallest x >= 0
        // reaching Inner^2, splits it in two, and XI > XO leaves no pixel.
        if (Y2 >= FInner2) {
            PaintInterval(Y, -XO, XO, Paint, Scratch);
            return;
        }
        int XI = int(std::ceil(std::sqrt(FInner2 - Y2)));
        while (XI > 0 && double(XI - 1) * (XI - 1) + Y2 >= FInner2)
            --XI;
        while (double(XI) * XI + Y2 < FInner2)
            ++XI;
        if (XI > XO) return;
        PaintInterval(Y, -XO, -XI, Paint, Scratch);
        PaintInterval(Y, XI, XO, Paint, Scratch);
    }

private:
    void AddEdge(double Angle, double C, bool Start) {
        const double A = std::fmod(Angle, 360.0);
        const double Radians = A / DegreesPerRadian;
        FEdges.push_back({A < 0 ? A + 360.0 : A, std::sin(Radians), std::cos(Radians), C, Start});
    }

    // Whether the pixel (X, Y), inside the ring's radii, lies in a run.
    bool Inside(int X, int Y) const {
        const double Phi = AngleOf(X, Y);
        const double Spread = OffsetAngle(FRing.Offset, std::hypot(double(X), double(Y)));
        const std::vector<TAngleRun>& Runs = FRing.Runs;
        const size_t N = Runs.size();
        // The last run starting at or before Phi, and the one after it.
        size_t j = size_t(std::upper_bound(Runs.begin(), Runs.end(), Phi,
                                           [](double P, const TAngleRun& R) { return P < R.A0; }) -
                          Runs.begin());
        // upper_bound relies on Runs ordered by A0; stepping back with wrap-around gives the last
        // run at or before Phi, and the next one is tried too, as its widened start may reach
        // back.
        j = (j + N - 1) % N;
        for (const size_t i : {j, (j + 1) % N}) {
            const TAngleRun& R = Runs[i];
            // Inside when Phi, measured from the widened start, lies within the run's length plus
            // Spread at both ends.
            double U = std::fmod(Phi - (R.A0 - Spread), 360.0);
            if (U < 0) U += 360.0;
            if (U <= R.A1 - R.A0 + 2 * Spread) return true;
        }
        return false;
    }

    template <typename TPaint>
    void PaintInterval(int Y, int XL, int XR, TPaint&& Paint,
                       std::vector<TCrossing>& Crossings) const {
        if (FWhole) {
            Paint(XL, XR);
            return;
        }
        // The angles the interval spans (a row turns one way along its length),
        // widened by a pixel at each end and by the offset's reach.
        const double PhiL = AngleOf(XL - 1, Y), PhiR = AngleOf(XR + 1, Y);
        // Above the centre the angle falls from left to right and below it rises, so Lo and Hi
        // swap with the sign of Y; row 0 takes the angle of its side.
        double Lo = Y > 0 ? PhiR : PhiL, Hi = Y > 0 ? PhiL : PhiR;
        if (Y == 0) Lo = Hi = XL > 0 ? 0.0 : 180.0;
        Lo -= FSpread + 1e-9;
        Hi += FSpread + 1e-9;
        const double Start = Lo < 0 ? Lo + 360.0 : Lo, Span = Hi - Lo;

        Crossings.clear();
        const size_t E = FEdges.size();
        const size_t First =
            size_t(std::lower_bound(FEdges.begin(), FEdges.end(), Start,
                                    [](const TEdge& Edge, double A) { return Edge.Angle < A; }) -
                   FEdges.begin());
        for (size_t n = 0; n < E; ++n) {
            const TEdge& Edge = FEdges[(First + n) % E];
            double D = Edge.Angle - Start;
            if (D < 0) D += 360.0;
            if (D > Span) break;
            if (std::abs(Edge.Sin) < 1e-12) continue;  // parallel to the row
            const double At = (Edge.Cos * Y - Edge.C) / Edge.Sin;
            // The edge line passes both sides of the centre; only a crossing on the edge's own ray
            // counts.
            if (Edge.Cos * At + Edge.Sin * Y <= 0) continue;  // the line's other half
            if (At <= XL - 1 || At >= XR + 1) continue;
            // The run lies to the right when -Sin X + Cos Y moves its way as X grows: rising (Sin
            // < 0) for a start edge's >= C, falling (Sin > 0) for an end edge's <= C.
            Crossings.push_back({At, Edge.Start == (Edge.Sin < 0)});
        }
        if (Crossings.empty()) {
            if (Inside((XL + XR) / 2, Y)) Paint(XL, XR);
            return;
        }
        // Edges come in angle order, which a row passes one way or the other.
        if (Crossings.size() > 1 && Crossings.front().At > Crossings.back().At)
            std::reverse(Crossings.begin(), Crossings.end());
        std::sort(Crossings.begin(), Crossings.end(),
                  [](const TCrossing& A, const TCrossing& B) { return A.At < B.At; });
        int From = XL;
        // Left of the first crossing is the opposite of its right side; each crossing ends the
        // stretch before ceil(At). Crossings 2.3 (right filled) and 6.0 (right empty) over 0..9
        // paint 3..5.
        bool Filled = !Crossings.front().RightFilled;
        for (const TCrossing& C : Crossings) {
            const int Next = std::max(From, int(std::ceil(C.At)));
            if (Filled && Next > From) Paint(From, std::min(Next, XR + 1) - 1);
            From = Next;
            Filled = C.RightFilled;
        }
        if (Filled && From <= XR) Paint(From, XR);
    }

    const TSectorRing& FRing;
    double FInner2, FOuter2;
    bool FWhole = false;
    std::vector<TEdge> FEdges;
    double FSpread = 0;
};

TSectorRing OutlineRing(double Radius) {
    TSectorRing Ring;
    // One pixel wide around Radius: 10 gives 9.5 to 10.5, the inner radius stopping at 0.
    Ring.InnerRadius = std::max(0.0, Radius - 0.5);
    Ring.OuterRadius = Radius + 0.5;
    Ring.Runs = {{0, 360}};
    return Ring;
}

}  // namespace

void PaintSectors(TBitmap& Bitmap, const TSectorDrawing& Drawing, const TBandFollowUp& After) {
    // Outlines is filled before any painter keeps a reference to its rings, so its storage no
    // longer moves.
    std::vector<TSectorRing> Outlines;
    for (const double R : Drawing.Outlines)
        Outlines.push_back(OutlineRing(R));
    std::vector<TRingPainter> Painters;
    for (const TSectorRing& Ring : Drawing.Rings)
        Painters.emplace_back(Ring);
    std::vector<TRingPainter> Holes;
    for (const TSectorRing& Ring : Drawing.Holes)
        Holes.emplace_back(Ring);
    for (const TSectorRing& Ring : Outlines)
        Painters.emplace_back(Ring);
    const int Width = Bitmap.Width();
    // A negative CrossHair means no hub mark; otherwise its whole part is the arm length.
    const int HubMark = Drawing.CrossHair < 0 ? -1 : int(std::floor(Drawing.CrossHair));

    PaintInBands(
        Bitmap,
        [&](int RowBegin, int RowEnd) {
            std::vector<TCrossing> Scratch;
            for (int Row = RowBegin; Row < RowEnd; ++Row) {
                if (Drawing.PaintPaper) PaintRowSpan(Bitmap, Row, 0, Width - 1, Drawing.Paper);
                const int Y = Drawing.CentreY - Row;
                auto Paint = [&](int X0, int X1) {
                    PaintRowSpan(Bitmap, Row, Drawing.CentreX + X0, Drawing.CentreX + X1,
                                 Drawing.Ink);
                };
                // Painters holds the filled rings first and the outlines after them; holes are
                // cleared between the two, so they cut the filled rings but not the outlines.
                const size_t Filled = Drawing.Rings.size();
                for (size_t i = 0; i < Filled; ++i)
                    Painters[i].PaintRow(Y, Paint, Scratch);
                auto Clear = [&](int X0, int X1) {
                    PaintRowSpan(Bitmap, Row, Drawing.CentreX + X0, Drawing.CentreX + X1,
                                 Drawing.Paper);
                };
                for (const TRingPainter& Painter : Holes)
                    Painter.PaintRow(Y, Clear, Scratch);
                for (size_t i = Filled; i < Painters.size(); ++i)
                    Painters[i].PaintRow(Y, Paint, Scratch);
                // A plus sign: row 0 gets the bar from -HubMark to HubMark, the other rows within
                // HubMark only the centre pixel; CrossHair 3.7 reaches rows -3 to 3.
                if (HubMark >= 0 && std::abs(Y) <= HubMark)
                    Paint(Y == 0 ? -HubMark : 0, Y == 0 ? HubMark : 0);
            }
        },
        After);
}

}  // namespace pulsedisc
