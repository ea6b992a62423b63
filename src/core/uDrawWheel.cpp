#include "uDrawWheel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "uCanvas.h"
#include "uExactGeometry.h"
#include "uImageScale.h"
#include "uNumberText.h"
#include "uSectorPaint.h"
#include "uSlottedDisc.h"

namespace pulsedisc {

double TDrawWheel::DegToRad(double Degrees) {
    return DegreesToRadians(Degrees);
}

void TDrawWheel::PolarToCanvas(TPolarPoint& Point) const {
    const TPixel Pixel = PolarPixel(CentreX, CentreY, Point.Radius, Point.Angle);
    Point.X = Pixel.X;
    Point.Y = Pixel.Y;
}

namespace {

// Pixels turned to the other colour once the last pass has painted their row,
// so that each band of rows is final as soon as that pass is done with it.
class TTurnedPixels {
public:
    TTurnedPixels() = default;
    // (x, y) in the order they turn: a pixel given twice turns back.
    explicit TTurnedPixels(const std::vector<std::pair<int32_t, int32_t>>& InOrder) {
        for (const auto& [X, Y] : InOrder)
            FPixels.push_back({Y, X});
        std::stable_sort(FPixels.begin(), FPixels.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
    }
    void Turn(TBitmap& Bitmap, int RowBegin, int RowEnd) const {
        auto P = std::lower_bound(FPixels.begin(), FPixels.end(), RowBegin,
                                  [](const auto& Pixel, int Y) { return Pixel.first < Y; });
        for (; P != FPixels.end() && P->first < RowEnd; ++P) {
            const auto [Y, X] = *P;
            Bitmap.SetPixel(X, Y, Bitmap.Pixel(X, Y) == clBlack ? clWhite : clBlack);
        }
    }

private:
    std::vector<std::pair<int32_t, int32_t>> FPixels;  // (y, x), by row
};

// What follows each band of a drawing's last pass: its turned pixels, then
// Final (when given) told that the band's rows are final; the bands are taken
// in the order Final's reader wants them.
// A mirrored drawing's rows are flipped there too, once nothing paints them again.
TBandFollowUp FinishBands(TBitmap& Bitmap, const TTurnedPixels& Turned, TRowsFinal* Final,
                          TDrawnSide Side) {
    TBandFollowUp After;
    After.Order = Final ? Final->Order() : TRowOrder::TopDown;
    After.Then = [&Bitmap, &Turned, Final, Side](int RowBegin, int RowEnd) {
        Turned.Turn(Bitmap, RowBegin, RowEnd);
        if (Side == TDrawnSide::Mirrored) MirrorRows(Bitmap, RowBegin, RowEnd);
        if (Final) Final->MarkFinal(RowBegin, RowEnd);
    };
    return After;
}

}  // namespace

void TDrawWheel::DrawWheel(TBitmap& Bitmap, int32_t PenWidth, const TWheelDesign& Design,
                           TRowsFinal* Final, TDrawnSide Side) {
    const int32_t W = Bitmap.Width();
    const TWheelGeometry Geometry = WheelGeometry(Design, W);
    OuterRadius = Geometry.OuterRadius;
    HubRadius = Geometry.HubRadius;
    TrackWidth = Geometry.TrackWidth;
    CentreX = Geometry.CentreX;
    CentreY = Geometry.CentreY;
    ForeColor = Design.Negative ? clWhite : clBlack;
    BackColor = Design.Negative ? clBlack : clWhite;
    const int Tracks = std::min<int>(Design.TrackCount, MaxTracks);

    TCanvas Canvas(Bitmap);
    auto Circle = [&](int32_t R) {
        Canvas.Ellipse(CentreX - R, CentreY - R, CentreX + R, CentreY + R);
    };
    auto Polar = [&](int32_t R, double Angle) {
        TPolarPoint P;
        P.Radius = R;
        P.Angle = Angle;
        PolarToCanvas(P);
        return P;
    };

    Canvas.SetBrushColor(BackColor);
    Canvas.FillRect(0, 0, W, Bitmap.Height());
    Canvas.SetPen(PenWidth, ForeColor);
    Circle(OuterRadius);

    for (int k = 1; k <= Tracks; ++k) {
        if (Design.Blank[k]) continue;
        const int32_t Ro = TrackOuterEdge(k), Ri = TrackInnerEdge(k);
        Circle(Ro);
        Circle(Ri);
        const int32_t N = Design.CellCounts[k];
        if (N < 1) continue;
        for (int32_t i = 1; i <= N; ++i) {
            if (!CellDrawnFilled(Design, k, i)) continue;
            for (const float Angle : {CellEdgeAngle(N, i - 1), CellEdgeAngle(N, i)}) {
                const TPolarPoint From = Polar(Ri, Angle), To = Polar(Ro, Angle);
                Canvas.MoveTo(From.X, From.Y);
                Canvas.LineTo(To.X, To.Y);
            }
        }
    }

    Circle(HubRadius);
    Canvas.MoveTo(CentreX, CentreY - HubRadius);
    Canvas.LineTo(CentreX, CentreY + HubRadius);
    Canvas.MoveTo(CentreX - HubRadius, CentreY);
    Canvas.LineTo(CentreX + HubRadius, CentreY);

    for (int k = 1; k <= Tracks; ++k) {
        if (Design.Blank[k]) continue;
        const int32_t N = Design.CellCounts[k];
        if (N < 1) continue;
        const int32_t Rm = (TrackInnerEdge(k) + TrackOuterEdge(k)) / 2;
        for (int32_t i = 1; i <= N; ++i) {
            if (!CellDrawnFilled(Design, k, i)) continue;
            const double Middle =
                (double(CellEdgeAngle(N, i - 1)) + double(CellEdgeAngle(N, i))) / 2;
            const TPolarPoint Seed = Polar(Rm, Middle);
            Canvas.SetBrushColor(ForeColor);
            Canvas.FloodFill(Seed.X, Seed.Y, ForeColor);
        }
    }
    Canvas.Flush();

    // The sensor marks, one pixel wide, each pixel turned to the other colour:
    // a mark shows on a filled cell, on a clear one and along a cell's stroked
    // edge alike. From the outer circle's stroke inward. They are turned band
    // by band right after the cells, so that each band is final once painted.
    std::vector<std::pair<int32_t, int32_t>> MarkPixels;
    for (const TSensorTick& Tick : SensorTicks(Design, TrackWidth)) {
        std::set<std::pair<int32_t, int32_t>> Pixels;
        for (int32_t R = OuterRadius + PenWidth / 2; R >= OuterRadius - Tick.Length; --R) {
            const TPolarPoint P = Polar(R, Tick.Angle);
            if (P.X >= 0 && P.Y >= 0 && P.X < W && P.Y < Bitmap.Height()) Pixels.insert({P.X, P.Y});
        }
        MarkPixels.insert(MarkPixels.end(), Pixels.begin(), Pixels.end());
    }
    const TTurnedPixels Marks(MarkPixels);
    const TBandFollowUp After = FinishBands(Bitmap, Marks, Final, Side);
    FillCells(Bitmap, Design, After);
}

// Where cells are only a few pixels wide, a seed may fall on the pen or miss
// pockets the strokes of neighbouring cells cut off: every filled cell's own
// pixels are painted too, which touches nothing but clear pixels inside it.
void TDrawWheel::FillCells(TBitmap& Bitmap, const TWheelDesign& Design,
                           const TBandFollowUp& After) const {
    TSectorDrawing Cells;
    Cells.CentreX = CentreX;
    Cells.CentreY = CentreY;
    Cells.Ink = ForeColor;
    for (int k = 1; k <= std::min<int>(Design.TrackCount, MaxTracks); ++k) {
        const int32_t N = Design.CellCounts[k];
        if (Design.Blank[k] || N < 1) continue;
        TSectorRing Ring;
        // The hub circle, drawn after the tracks, clears its inside, which may
        // reach a little into the innermost track.
        Ring.InnerRadius = std::max(TrackInnerEdge(k), HubRadius);
        Ring.OuterRadius = TrackOuterEdge(k);
        for (int32_t i = 1; i <= N; ++i) {
            if (!CellDrawnFilled(Design, k, i)) continue;
            const double A0 = CellEdgeAngle(N, i - 1), A1 = CellEdgeAngle(N, i);
            if (!Ring.Runs.empty() && Ring.Runs.back().A1 == A0)
                Ring.Runs.back().A1 = A1;
            else
                Ring.Runs.push_back({A0, A1});
        }
        if (!Ring.Runs.empty()) Cells.Rings.push_back(std::move(Ring));
    }
    PaintSectors(Bitmap, Cells, After);
}

TBitmap DrawPreviewImage(const TWheelDesign& Design) {
    TBitmap Large(PreviewSide * PreviewScale, PreviewSide * PreviewScale);
    TDrawWheel().DrawWheel(
        Large, Design.Negative ? NegativePreviewPenWidth : PositivePreviewPenWidth, Design);
    return ReduceByAnd8(Large);
}

void DrawFullSizeImage(const TWheelDesign& Design, TBitmap& Bitmap) {
    const int32_t Side = FullSizeSide(Design);
    Bitmap.SetSize(Side, Side);
    TDrawWheel().DrawWheel(Bitmap, FullSizePenWidth, Design);
}

TBitmap DrawFullSizeImage(const TWheelDesign& Design) {
    TBitmap Bitmap;
    DrawFullSizeImage(Design, Bitmap);
    return Bitmap;
}

namespace {

// A count of pixels: the nearest whole number, halves to even; 0 for what no
// image can be.
int32_t SideOf(double Value) {
    const double Rounded = RoundHalfEven(Value);
    return std::isfinite(Rounded) && Rounded >= 0 && Rounded < 2147483647.0 ? int32_t(Rounded) : 0;
}

// The exact style's rim marks (the sensor marks and the zero mark) as the
// artwork style's sensor marks: one pixel wide, each pixel turned to the other
// colour, from the outer outline inward over track 1; (x, y) in the order they
// turn, each once, on Bitmap centred on pixel (Side / 2, Side / 2).
std::vector<std::pair<int32_t, int32_t>> ExactMarkPixels(const TBitmap& Bitmap,
                                                         const TWheelDesign& Design,
                                                         double PixelsPerInch) {
    std::vector<std::pair<int32_t, int32_t>> Marks;
    if (ExactTrackCount(Design) < 1) return Marks;
    const TExactTrack First = ExactTrack(Design, 1);
    const int32_t Width = SideOf((First.OuterRadius - First.InnerRadius) * PixelsPerInch);
    const int32_t Outer = SideOf(double(Design.OuterDiameter) / 2 * PixelsPerInch);
    std::set<std::pair<int32_t, int32_t>> Pixels;
    for (const TSensorTick& Tick : ExactRimTicks(Design, Width)) {
        for (int32_t R = Outer; R >= std::max(Outer - Tick.Length, 0); --R) {
            const TPixel P = PolarPixel(Bitmap.Width() / 2, Bitmap.Height() / 2, R, Tick.Angle);
            if (P.X >= 0 && P.Y >= 0 && P.X < Bitmap.Width() && P.Y < Bitmap.Height())
                Pixels.insert({P.X, P.Y});
        }
    }
    Marks.assign(Pixels.begin(), Pixels.end());
    return Marks;
}

// The exact style on a Side x Side square at PixelsPerInch, centred on pixel
// (Side / 2, Side / 2). A negative swaps the two colours; Positive draws a
// negative design as its positive, for a preview that inverts after reducing.
enum class TPolarity { AsDesigned, Positive };

void DrawExact(TBitmap& Bitmap, const TWheelDesign& Design, const TArtworkOptions& Options,
               double PixelsPerInch, TPolarity Polarity = TPolarity::AsDesigned,
               TRowsFinal* Final = nullptr, TDrawnSide Side = TDrawnSide::AsDesigned) {
    const bool Negative = Design.Negative && Polarity == TPolarity::AsDesigned;
    TSectorDrawing D;
    D.CentreX = Bitmap.Width() / 2;
    D.CentreY = Bitmap.Height() / 2;
    D.Ink = Negative ? clWhite : clBlack;
    D.Paper = Negative ? clBlack : clWhite;
    D.PaintPaper = true;
    const double Offset = Options.EdgeOffsetMicrons / MicrometresPerInch * PixelsPerInch;
    const double Hub = double(Design.InnerDiameter) / 2 * PixelsPerInch;
    const double Outer = double(Design.OuterDiameter) / 2 * PixelsPerInch;
    if (Options.Slotted) {
        // The part in black whatever the design's polarity, its slots clear.
        D.Ink = clBlack;
        D.Paper = clWhite;
        D.Rings.push_back({Hub, Outer, {{0, 360.0}}, 0});
        for (const TSlotRing& Slots : SlotRings(Design, Options))
            D.Holes.push_back({Slots.InnerRadius * PixelsPerInch, Slots.OuterRadius * PixelsPerInch,
                               Slots.Runs, Slots.EdgeOffset * PixelsPerInch});
    }
    for (int k = 1; k <= ExactTrackCount(Design) && !Options.Slotted; ++k) {
        const TExactTrack Track = ExactTrack(Design, k);
        TSectorRing Ring;
        Ring.InnerRadius = Track.InnerRadius * PixelsPerInch;
        Ring.OuterRadius = Track.OuterRadius * PixelsPerInch;
        Ring.Runs = FilledRuns(Design, k);
        Ring.Offset = Offset;
        if (!Ring.Runs.empty()) D.Rings.push_back(std::move(Ring));
    }
    D.Outlines = {Outer, Hub};
    D.CrossHair = Hub;
    // Turned band by band right after the sectors, so that every band is final
    // once painted.
    const TTurnedPixels Marks(ExactMarkPixels(Bitmap, Design, PixelsPerInch));
    PaintSectors(Bitmap, D, FinishBands(Bitmap, Marks, Final, Side));
}

// Every pixel the other colour; the padding bits of each row stay 0.
void Invert(TBitmap& Bitmap) {
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            Bitmap.SetPixel(x, y, Bitmap.Pixel(x, y) == clWhite ? clBlack : clWhite);
}

}  // namespace

TBitmap DrawPreviewImage(const TWheelDesign& Design, const TArtworkOptions& Options) {
    TBitmap Preview;
    if (Options.Style != TExportStyle::Exact) {
        Preview = DrawPreviewImage(Design);
    } else {
        // As large as the artwork's preview wheel, reduced by AND the same way.
        // A negative is drawn positive and inverted after the reduction, so
        // that narrow clear cells keep their place rather than vanish.
        TBitmap Large(PreviewSide * PreviewScale, PreviewSide * PreviewScale);
        const double PixelsPerInch = (Large.Width() - 4) / double(Design.OuterDiameter);
        DrawExact(Large, Design, Options, PixelsPerInch, TPolarity::Positive);
        Preview = ReduceByAnd8(Large);
        if (Design.Negative && !Options.Slotted) Invert(Preview);
    }
    // Reduced in whole blocks of 8, so the flip of the reduction is the
    // reduction of the flip.
    if (Options.Mirror) MirrorRows(Preview, 0, Preview.Height());
    return Preview;
}

void DrawFullSizeImage(const TWheelDesign& Design, const TArtworkOptions& Options, TBitmap& Bitmap,
                       TRowsFinal* Final) {
    const int32_t Side = FullSizeSide(Design);
    Bitmap.SetSize(Side, Side);
    const TDrawnSide Drawn = Options.Mirror ? TDrawnSide::Mirrored : TDrawnSide::AsDesigned;
    if (Options.Style != TExportStyle::Exact) {
        TDrawWheel().DrawWheel(Bitmap, FullSizePenWidth, Design, Final, Drawn);
        return;
    }
    DrawExact(Bitmap, Design, Options, Design.PixelsPerInch, TPolarity::AsDesigned, Final, Drawn);
}

TBitmap DrawFullSizeImage(const TWheelDesign& Design, const TArtworkOptions& Options) {
    TBitmap Bitmap;
    DrawFullSizeImage(Design, Options, Bitmap);
    return Bitmap;
}

TBitmap DrawImageAt(const TWheelDesign& Design, const TArtworkOptions& Options,
                    double PixelsPerInch) {
    TBitmap Bitmap;
    if (Options.Style != TExportStyle::Exact) {
        TWheelDesign At = Design;
        At.PixelsPerInch = SideOf(PixelsPerInch);
        Bitmap = DrawFullSizeImage(At);
    } else {
        const int32_t Side = SideOf(PixelsPerInch * double(Design.OuterDiameter));
        Bitmap.SetSize(Side, Side);
        DrawExact(Bitmap, Design, Options, PixelsPerInch);
    }
    if (Options.Mirror) MirrorRows(Bitmap, 0, Bitmap.Height());
    return Bitmap;
}

}  // namespace pulsedisc
