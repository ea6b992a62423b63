#include "uCanvas.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "uPhaseRunner.h"
#include "uStrokeOp.h"

namespace pulsedisc {

namespace {

constexpr int64_t Unlimited = std::numeric_limits<int64_t>::max() / 4;

// Recorded strokes are carried out once this many wait, so that a wheel of a
// huge number of cells needs a few megabytes of records, not hundreds.
constexpr size_t MaxRecordedStrokes = 1 << 16;

enum class TCleanKind { None, Everywhere, Disc };

// What is known of the pixels around the last circle's centre: every pixel whose
// squared doubled distance from it is below Limit has colour Color. A circle that
// paints its inside with that colour then only needs the ring outside the disc.
struct TCleanDisc {
    TCleanKind Kind = TCleanKind::None;
    TColor Color = clWhite;
    int64_t Cx2 = 0, Cy2 = 0;
    int64_t Limit = 0;

    int64_t LimitAround(int64_t X2, int64_t Y2, TColor C) const {
        if (C != Color) return 0;
        if (Kind == TCleanKind::Everywhere) return Unlimited;
        if (Kind == TCleanKind::Disc && X2 == Cx2 && Y2 == Cy2) return Limit;
        return 0;
    }
    void Lower(int64_t Bound) {
        if (Kind == TCleanKind::Everywhere)
            Kind = TCleanKind::None;  // no centre to keep a disc around
        if (Kind == TCleanKind::Disc) Limit = std::min(Limit, Bound);
    }
};

}  // namespace

struct TCanvas::TImpl {
    explicit TImpl(TBitmap& Target) : Bitmap(Target) {}

    void AddStroke(TStrokeOp Op) {
        // A line drawn again straight after itself changes nothing: neighbouring
        // filled cells share an edge.
        const TLineOp* Line = std::get_if<TLineOp>(&Op);
        if (Line && LastLine && *Line == *LastLine) return;
        LastLine.reset();
        if (Line) LastLine = *Line;
        if (Phases.empty() || !Phases.back().Seeds.empty()) Phases.emplace_back();
        Phases.back().Strokes.push_back(std::move(Op));
        if (++Recorded >= MaxRecordedStrokes) Run();
    }
    void Run() {
        std::vector<TPhase> Pending;
        Pending.swap(Phases);
        Recorded = 0;
        for (const TPhase& Phase : Pending)
            RunPhase(Bitmap, Phase);
    }

    TBitmap& Bitmap;
    TColor Brush = clWhite;
    TColor Pen = clBlack;
    int PenWidth = 1;
    int CurrentX = 0, CurrentY = 0;
    std::vector<TPhase> Phases;
    size_t Recorded = 0;
    TCleanDisc Clean;
    std::optional<TLineOp> LastLine;  // the last stroke recorded, when a line
};

TCanvas::TCanvas(TBitmap& Target) : FImpl(std::make_unique<TImpl>(Target)) {}

TCanvas::~TCanvas() {
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; whoever needs to know calls Flush() first.
    }
}

void TCanvas::SetBrushColor(TColor Color) {
    FImpl->Brush = Color;
}

void TCanvas::SetPen(int Width, TColor Color) {
    FImpl->PenWidth = std::clamp(Width, 1, MaxPenWidth);
    FImpl->Pen = Color;
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
    TImpl& I = *FImpl;
    const TRectOp Op(Left, Top, Right, Bottom, I.Brush, I.Bitmap.Width(), I.Bitmap.Height());
    if (Op.YMin > Op.YMax) return;
    const bool Whole = Op.Left == 0 && Op.Right == I.Bitmap.Width() - 1 && Op.YMin == 0 &&
                       Op.YMax == I.Bitmap.Height() - 1;
    if (Whole) {
        // Nothing drawn before shows through: drop it.
        I.Phases.clear();
        I.Recorded = 0;
        I.Clean = {TCleanKind::Everywhere, I.Brush, 0, 0, 0};
    } else if (I.Brush != I.Clean.Color) {
        // Nearest pixel of the rectangle to the centre, in doubled units.
        auto Gap = [](int64_t C2, int64_t Lo, int64_t Hi) {
            return C2 < 2 * Lo ? 2 * Lo - C2 : C2 > 2 * Hi ? C2 - 2 * Hi : 0;
        };
        const int64_t GX = Gap(I.Clean.Cx2, Op.Left, Op.Right);
        const int64_t GY = Gap(I.Clean.Cy2, Op.YMin, Op.YMax);
        I.Clean.Lower(GX * GX + GY * GY);
    }
    I.AddStroke(Op);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    TImpl& I = *FImpl;
    TEllipseOp Op(X1, Y1, X2, Y2, I.PenWidth, I.Pen, I.Brush, I.Bitmap.Height());
    if (Op.IsCircle()) {
        Op.Clean = I.Clean.LimitAround(Op.Cx2, Op.Cy2, I.Brush);
        // Afterwards the disc inside the stroke holds the brush colour, and the
        // pixels under the stroke too when the pen has the same colour.
        const int64_t Reach = Op.A + Op.W;
        const int64_t Limit = I.Pen == I.Brush ? Reach * Reach + 1 : Op.BrushLimit();
        I.Clean = {TCleanKind::Disc, I.Brush, Op.Cx2, Op.Cy2, Limit};
    } else {
        I.Clean = {};
    }
    if (Op.YMin <= Op.YMax) I.AddStroke(Op);
}

void TCanvas::MoveTo(int X, int Y) {
    FImpl->CurrentX = X;
    FImpl->CurrentY = Y;
}

void TCanvas::LineTo(int X, int Y) {
    TImpl& I = *FImpl;
    TLineOp Op(I.CurrentX, I.CurrentY, X, Y, I.PenWidth, I.Pen, I.Bitmap.Height());
    I.CurrentX = X;
    I.CurrentY = Y;
    if (I.Pen != I.Clean.Color) I.Clean.Lower(Op.NearestSquared(I.Clean.Cx2, I.Clean.Cy2));
    if (Op.YMin <= Op.YMax) I.AddStroke(Op);
}

void TCanvas::FloodFill(int X, int Y, TColor Border) {
    TImpl& I = *FImpl;
    // On two colours a fill whose brush differs from the border reaches only
    // pixels of the brush colour already.
    if (I.Brush != Border) return;
    if (X < 0 || Y < 0 || X >= I.Bitmap.Width() || Y >= I.Bitmap.Height()) return;
    if (Border != I.Clean.Color) I.Clean.Lower(0);
    I.LastLine.reset();
    if (I.Phases.empty() || (!I.Phases.back().Seeds.empty() && I.Phases.back().FillColor != Border))
        I.Phases.emplace_back();
    TPhase& Phase = I.Phases.back();
    Phase.FillColor = Border;
    Phase.Seeds.push_back({X, Y});
}

void TCanvas::Flush() {
    FImpl->Run();
}

}  // namespace pulsedisc
