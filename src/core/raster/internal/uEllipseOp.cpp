/*
 * Paints a recorded ellipse row by row in doubled integer coordinates. The constructor turns the
 * box into a doubled centre and axes and works out the rows the pen can reach. Run, for any band
 * of rows, finds each row's outer pen span and inner brush span as whole half-widths and paints
 * them clipped to the bitmap. Circles use exact integer roots stepped from row to row; other
 * ellipses use floating point.
 */
#include "uEllipseOp.h"

#include <algorithm>
#include <cmath>

#include "uRasterSpans.h"

namespace pulsedisc {

namespace {

// Pixel columns x with |2x - Cx2| <= E.
inline int64_t FirstColumn(int64_t Cx2, int64_t E) {
    // The smallest x with 2x >= Cx2 - E, using a shift that floors negatives too: with Cx2 = 10
    // and E = 3 the columns are 4 to 6.
    return (Cx2 - E + 1) >> 1;
}
// The largest x with 2x <= Cx2 + E.
inline int64_t LastColumn(int64_t Cx2, int64_t E) {
    return (Cx2 + E) >> 1;
}

// Largest |X| with X^2 / A^2 + Y^2 / B^2 <= 1 (Inclusive) or < 1; -1 when none.
int64_t EllipseHalfWidth(int64_t A, int64_t B, int64_t Y, bool Inclusive) {
    if (A <= 0 || B <= 0) return -1;
    if (A == B) {
        // Circles stay exact: on integers the strict X^2 < Q is X^2 <= Q - 1.
        const int64_t Q = A * A - Y * Y - (Inclusive ? 0 : 1);
        return Q < 0 ? -1 : SquareRootFloor(Q);
    }
    const double T = 1.0 - double(Y) * double(Y) / (double(B) * double(B));
    if (T < 0 || (!Inclusive && T <= 0)) return -1;
    const double E = double(A) * std::sqrt(T);
    // In the strict case this is the largest integer below E.
    const int64_t X = Inclusive ? int64_t(std::floor(E)) : int64_t(std::ceil(E)) - 1;
    return std::max<int64_t>(X, -1);
}

}  // namespace

TEllipseOp::TEllipseOp(int X1, int Y1, int X2, int Y2, int PenWidth, TColor PenColor,
                       TColor BrushColor, int Height)
    : W(PenWidth), Pen(PenColor), Brush(BrushColor) {
    X1 = ClampCoordinate(X1), X2 = ClampCoordinate(X2);
    Y1 = ClampCoordinate(Y1), Y2 = ClampCoordinate(Y2);
    if (X2 < X1) std::swap(X1, X2);
    if (Y2 < Y1) std::swap(Y1, Y2);
    Cx2 = int64_t(X1) + X2;
    Cy2 = int64_t(Y1) + Y2;
    A = int64_t(X2) - X1;
    B = int64_t(Y2) - Y1;
    // The pen reaches W doubled units, which is half a pen width, past the doubled half height.
    const int64_t Reach = B + W;
    YMin = int(std::max<int64_t>((Cy2 - Reach + 1) >> 1, 0));
    YMax = int(std::min<int64_t>((Cy2 + Reach) >> 1, Height - 1));
}

int64_t TEllipseOp::BrushLimit() const {
    return A > W ? (A - W) * (A - W) : 0;
}

void TEllipseOp::Run(TBitmap& Bitmap, int Y0, int Y1) const {
    const int From = std::max(Y0, YMin);
    const int To = std::min(Y1, YMax);
    const int Width = Bitmap.Width();
    const size_t Stride = Bitmap.Stride();
    // When the pen covers the whole inside, there is no brush span.
    const bool HasInside = A > W && B > W;
    const bool Circle = IsCircle();
    const int64_t OuterSquared = (A + W) * (A + W), InnerSquared = (A - W) * (A - W);
    const int64_t CleanSquared = std::min(Clean, BrushLimit());
    TRootStepper OuterRoot, InnerRoot, CleanRoot;
    for (int y = From; y <= To; ++y) {
        // The row's distance from the centre in doubled units, the same units as A, B and W.
        const int64_t Y = 2 * int64_t(y) - Cy2;
        const int64_t Outer =
            Circle ? OuterRoot(OuterSquared - Y * Y) : EllipseHalfWidth(A + W, B + W, Y, true);
        if (Outer < 0) continue;
        uint8_t* Row = Bitmap.Row(y);
        auto Paint = [&](int64_t L, int64_t R, TColor C) {
            L = std::max<int64_t>(L, 0);
            R = std::min<int64_t>(R, Width - 1);
            if (L <= R) PaintRun(Row, Stride, int(L), int(R), C);
        };
        const int64_t OL = FirstColumn(Cx2, Outer), OR = LastColumn(Cx2, Outer);
        // The inner bound is strict, so a pixel lying exactly on the pen's inner edge gets the
        // pen.
        const int64_t Inner = !HasInside ? -1
                              : Circle   ? InnerRoot(InnerSquared - Y * Y - 1)
                                         : EllipseHalfWidth(A - W, B - W, Y, false);
        if (Inner < 0) {
            Paint(OL, OR, Pen);
            continue;
        }
        const int64_t IL = FirstColumn(Cx2, Inner), IR = LastColumn(Cx2, Inner);
        Paint(OL, IL - 1, Pen);
        Paint(IR + 1, OR, Pen);
        // With no inside, or a clean disc as large as the inner one, nothing is left for the
        // brush.
        if (IL > IR || (Circle && CleanSquared >= InnerSquared)) continue;  // inside all clean
        // Only the ring between the clean disc and the stroke needs the brush.
        const int64_t CleanQ = Circle ? CleanSquared - 1 - Y * Y : -1;
        if (CleanQ < 0) {
            Paint(IL, IR, Brush);
            continue;
        }
        const int64_t K = CleanRoot(CleanQ);
        const int64_t KL = FirstColumn(Cx2, K), KR = LastColumn(Cx2, K);
        // When the centre falls between two columns, a half-width of 0 covers no column.
        if (KL > KR) {
            Paint(IL, IR, Brush);
            continue;
        }
        Paint(IL, KL - 1, Brush);
        Paint(KR + 1, IR, Brush);
    }
}

}  // namespace pulsedisc
