#include "uDrawWheel.h"

#include <algorithm>

#include "uCanvas.h"
#include "uImageScale.h"

namespace pulsedisc {

double TDrawWheel::DegToRad(double Degrees) {
    return DegreesToRadians(Degrees);
}

void TDrawWheel::PolarToCanvas(TPolarPoint& Point) const {
    const TPixel Pixel = PolarPixel(CentreX, CentreY, Point.Radius, Point.Angle);
    Point.X = Pixel.X;
    Point.Y = Pixel.Y;
}

void TDrawWheel::DrawWheel(TBitmap& Bitmap, int32_t PenWidth, const TWheelDesign& Design) {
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

}  // namespace pulsedisc
