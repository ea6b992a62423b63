// The stroke operations of the canvas as recorded values. Each one knows the rows
// it touches and paints any range of them on request, so a list of operations can
// be carried out band by band with the same result as one after the other.
// Geometry is exact integer arithmetic on doubled coordinates, so that pixel
// centres and the half-pixel centres of even boxes are whole numbers.
#pragma once

#include <cstdint>
#include <variant>

#include "uBitmap.h"

namespace pulsedisc {

// Coordinates are clamped to this range and pens to MaxPenWidth so that every
// product of the exact arithmetic fits in 64 bits.
constexpr int MaxCoordinate = 1 << 19;
constexpr int MaxPenWidth = 1024;

// The whole square root: the largest R with R * R <= N, for N >= 0.
int64_t SquareRootFloor(int64_t N);

// N / D rounded toward minus infinity, D != 0.
inline int64_t FloorDiv(int64_t N, int64_t D) {
    int64_t Q = N / D;
    if ((N % D != 0) && ((N < 0) != (D < 0))) --Q;
    return Q;
}

// floor((N + k * Step) / Den) for k = 0, 1, 2, ..., Den > 0, one addition per step.
class TFloorStepper {
public:
    TFloorStepper(int64_t N, int64_t Step, int64_t Den) : FDen(Den) {
        FQ = FloorDiv(N, Den);
        FR = N - FQ * Den;
        FStepQ = FloorDiv(Step, Den);
        FStepR = Step - FStepQ * Den;
    }
    int64_t Value() const { return FQ; }
    void Next() {
        FQ += FStepQ;
        FR += FStepR;
        const int64_t Carry = FR >= FDen;  // without a branch: it flips unpredictably
        FQ += Carry;
        FR -= FDen & -Carry;
    }

private:
    int64_t FQ, FR, FStepQ, FStepR, FDen;
};

// Paints Left <= x < Right, Top <= y < Bottom.
struct TRectOp {
    TRectOp(int Left, int Top, int Right, int Bottom, TColor Color, int Width, int Height);
    void Run(TBitmap& Bitmap, int Y0, int Y1) const;
    int YMin = 0, YMax = -1;   // rows touched, both included
    int Left = 0, Right = -1;  // columns, both included, inside the bitmap
    TColor Color = clBlack;
};

// The ellipse inscribed in a box: the inside in the brush colour, the outline
// stroked with the pen centred on it. For a circle the brush may skip the disc
// of pixels already known to hold the brush colour (Clean, below).
struct TEllipseOp {
    TEllipseOp(int X1, int Y1, int X2, int Y2, int PenWidth, TColor Pen, TColor Brush, int Height);
    void Run(TBitmap& Bitmap, int Y0, int Y1) const;
    bool IsCircle() const { return A == B; }
    // Squared doubled distances from the centre: pixels with X^2 + Y^2 < BrushLimit
    // get the brush, the others up to (A + W)^2 the pen.
    int64_t BrushLimit() const;

    int YMin = 0, YMax = -1;
    int64_t Cx2 = 0, Cy2 = 0;  // twice the centre
    int64_t A = 0, B = 0;      // twice the half axes
    int64_t W = 1;             // pen width, which is twice the half pen
    TColor Pen = clBlack, Brush = clWhite;
    // Circles only: pixels with X^2 + Y^2 < Clean already hold the brush colour.
    int64_t Clean = 0;
};

// Every pixel within half the pen width of the segment: a capsule.
struct TLineOp {
    TLineOp(int X0, int Y0, int X1, int Y1, int PenWidth, TColor Pen, int Height);
    void Run(TBitmap& Bitmap, int Y0, int Y1) const;
    // A lower bound of the squared doubled distance from the doubled point
    // (Cx2, Cy2) to every pixel the line paints.
    int64_t NearestSquared(int64_t Cx2, int64_t Cy2) const;
    // The painted offsets from Ax (mirrored) in row y; false when none.
    bool RowExtent(int64_t y, int64_t& Lo, int64_t& Hi) const;
    bool operator==(const TLineOp&) const = default;
    template <bool Mirror>
    void PaintMiddle(TBitmap& Bitmap, int Y, int64_t Rows, TFloorStepper Lo,
                     TFloorStepper Hi) const;

    int YMin = 0, YMax = -1;
    int64_t Ax = 0, Ay = 0, Dx = 0,
            Dy = 0;         // start and direction, Dy >= 0, Dx >= 0 after mirroring
    bool Mirrored = false;  // x was negated to make Dx >= 0
    int64_t L2 = 0;         // Dx^2 + Dy^2
    int64_t G = 0;          // largest |cross| within half a pen: floor(W * L / 2)
    int W = 1;
    TColor Pen = clBlack;
};

using TStrokeOp = std::variant<TRectOp, TEllipseOp, TLineOp>;

inline int StrokeYMin(const TStrokeOp& Op) {
    return std::visit([](const auto& O) { return O.YMin; }, Op);
}
inline int StrokeYMax(const TStrokeOp& Op) {
    return std::visit([](const auto& O) { return O.YMax; }, Op);
}
inline void RunStroke(const TStrokeOp& Op, TBitmap& Bitmap, int Y0, int Y1) {
    std::visit([&](const auto& O) { O.Run(Bitmap, Y0, Y1); }, Op);
}

}  // namespace pulsedisc
