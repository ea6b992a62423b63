#include "uLineOp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "uRasterSpans.h"

namespace pulsedisc {

TLineOp::TLineOp(int X0, int Y0, int X1, int Y1, int PenWidth, TColor PenColor, int Height)
    : W(PenWidth), Pen(PenColor) {
    X0 = ClampCoordinate(X0), Y0 = ClampCoordinate(Y0);
    X1 = ClampCoordinate(X1), Y1 = ClampCoordinate(Y1);
    if (Y1 < Y0) {
        std::swap(X0, X1);
        std::swap(Y0, Y1);
    }
    Ax = X0;
    Ay = Y0;
    Dx = int64_t(X1) - X0;
    Dy = int64_t(Y1) - Y0;
    if (Dx < 0) {
        Mirrored = true;
        Ax = -Ax;
        Dx = -Dx;
    }
    L2 = Dx * Dx + Dy * Dy;
    // |cross| / L <= W / 2  <=>  2 |cross| <= sqrt(W^2 L2)  <=>  |cross| <= G.
    G = SquareRootFloor(int64_t(W) * W * L2) >> 1;
    const int Reach = W / 2;
    YMin = int(std::max<int64_t>(Ay - Reach, 0));
    YMax = int(std::min<int64_t>(Ay + Dy + Reach, Height - 1));
}

int64_t TLineOp::NearestSquared(int64_t Cx2, int64_t Cy2) const {
    // In doubled coordinates, the segment from 2A to 2A + 2D (unmirrored).
    const double PX = double(Cx2) - 2.0 * double(Mirrored ? -Ax : Ax);
    const double PY = double(Cy2) - 2.0 * double(Ay);
    const double DX = 2.0 * double(Mirrored ? -Dx : Dx), DY = 2.0 * double(Dy);
    const double Len2 = DX * DX + DY * DY;
    double T = Len2 > 0 ? (PX * DX + PY * DY) / Len2 : 0.0;
    T = std::clamp(T, 0.0, 1.0);
    const double Dist = std::hypot(PX - T * DX, PY - T * DY);
    // One unit of slack covers every rounding error above.
    const double Bound = std::floor(Dist - double(W)) - 1.0;
    return Bound <= 0 ? 0 : int64_t(Bound) * int64_t(Bound);
}

bool TLineOp::RowExtent(int64_t y, int64_t& Lo, int64_t& Hi) const {
    const int64_t V = y - Ay;
    const int64_t Reach = W / 2;
    constexpr int64_t None = std::numeric_limits<int64_t>::max();
    Lo = None, Hi = -None;
    if (Dx > 0 && Dy > 0) {
        Lo = std::max(FloorDiv(V * Dx - G + Dy - 1, Dy), FloorDiv(-V * Dy + Dx - 1, Dx));
        Hi = std::min(FloorDiv(V * Dx + G, Dy), FloorDiv(L2 - V * Dy, Dx));
        if (Lo > Hi) Lo = None, Hi = -None;
    } else if (Dx == 0 && Dy > 0) {
        if (V >= 0 && V <= Dy) Lo = -(G / Dy), Hi = G / Dy;
    } else if (Dy == 0 && Dx > 0) {
        if ((V < 0 ? -V : V) * Dx <= G) Lo = 0, Hi = Dx;
    }
    // Half the width of a round end V rows from its centre: the largest S with
    // 4 (S^2 + V^2) <= W^2.
    auto Cap = [&](int64_t Off) { return SquareRootFloor(int64_t(W) * W - 4 * Off * Off) >> 1; };
    if (V >= -Reach && V <= Reach) {
        const int64_t S = Cap(V);
        Lo = std::min(Lo, -S), Hi = std::max(Hi, S);
    }
    const int64_t VB = V - Dy;
    if (VB >= -Reach && VB <= Reach) {
        const int64_t S = Cap(VB);
        Lo = std::min(Lo, Dx - S), Hi = std::max(Hi, Dx + S);
    }
    return Lo <= Hi;
}

// The rows of the middle, every one inside the columns: the span of each row
// comes straight from the two steppers, the row pointer moves by a stride.
template <bool Mirror>
void TLineOp::PaintMiddle(TBitmap& Bitmap, int Y, int64_t Rows, TFloorStepper Lo,
                          TFloorStepper Hi) const {
    const size_t Stride = Bitmap.Stride();
    uint8_t* Row = Bitmap.Row(Y);
    const uint64_t Ink = Pen == clWhite ? ~uint64_t(0) : 0;
    for (; Rows > 0; --Rows, Row -= Stride) {
        const int64_t L = Mirror ? -(Ax + Hi.Value()) : Ax + Lo.Value();
        const int64_t R = Mirror ? -(Ax + Lo.Value()) : Ax + Hi.Value();
        Lo.Next();
        Hi.Next();
        if (L <= R) PaintRunInk(Row, Stride, int(L), int(R), Ink);
    }
}

void TLineOp::Run(TBitmap& Bitmap, int RowFrom, int RowTo) const {
    const int From = std::max(RowFrom, YMin);
    const int To = std::min(RowTo, YMax);
    if (From > To) return;
    const int Width = Bitmap.Width();
    const size_t Stride = Bitmap.Stride();
    auto Paint = [&](int y, int64_t Lo, int64_t Hi) {
        int64_t L = Ax + Lo, R = Ax + Hi;
        if (Mirrored) std::swap(L, R), L = -L, R = -R;
        L = std::max<int64_t>(L, 0);
        R = std::min<int64_t>(R, Width - 1);
        if (L <= R) PaintRun(Bitmap.Row(y), Stride, int(L), int(R), Pen);
    };
    // Away from the two round ends a row holds just the band between two
    // parallel lines, and the band's bounds step along with one addition each.
    const int64_t Reach = W / 2;
    const int64_t MidFrom = std::max<int64_t>(From, Ay + Reach + 1);
    const int64_t MidTo = std::min<int64_t>(To, Ay + Dy - Reach - 1);
    int64_t Lo, Hi;
    for (int64_t y = From; y <= To && y < MidFrom; ++y)
        if (RowExtent(y, Lo, Hi)) Paint(int(y), Lo, Hi);
    if (MidFrom <= MidTo) {
        if (Dx == 0) {
            for (int64_t y = MidFrom; y <= MidTo; ++y)
                Paint(int(y), -(G / Dy), G / Dy);
        } else {
            const int64_t V0 = MidFrom - Ay, V1 = MidTo - Ay;
            TFloorStepper CrossLo(V0 * Dx - G + Dy - 1, Dx, Dy);
            TFloorStepper CrossHi(V0 * Dx + G, Dx, Dy);
            // Both bounds grow with y, so the first and last rows tell whether
            // the whole middle lies inside the columns; it nearly always does.
            const int64_t First = Ax + CrossLo.Value();
            const int64_t Last = Ax + FloorDiv(V1 * Dx + G, Dy);
            const bool Inside =
                Mirrored ? -Last >= 0 && -First <= Width - 1 : First >= 0 && Last <= Width - 1;
            if (Inside) {
                const int64_t Rows = MidTo - MidFrom + 1;
                if (Mirrored)
                    PaintMiddle<true>(Bitmap, int(MidFrom), Rows, CrossLo, CrossHi);
                else
                    PaintMiddle<false>(Bitmap, int(MidFrom), Rows, CrossLo, CrossHi);
            } else {
                for (int64_t y = MidFrom; y <= MidTo; ++y) {
                    Paint(int(y), CrossLo.Value(), CrossHi.Value());
                    CrossLo.Next();
                    CrossHi.Next();
                }
            }
        }
    }
    for (int64_t y = std::max<int64_t>(From, std::max(MidFrom, MidTo + 1)); y <= To; ++y)
        if (RowExtent(y, Lo, Hi)) Paint(int(y), Lo, Hi);
}

}  // namespace pulsedisc
