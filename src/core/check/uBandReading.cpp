#include "uBandReading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <thread>

#include "uWheelGeometry.h"

namespace pulsedisc {

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;
// Rows are shared out between the threads in blocks of this many, in turn, so
// that each thread gets rows near the centre and far from it alike.
constexpr int32_t RowsPerBlock = 32;
// An edge this close to the horizontal is taken as lying along the rows.
constexpr double Level = 1e-12;

// The 1 bits (white pixels) of Row from pixel X0 to X1, both included; the
// leftmost pixel is a byte's top bit.
int64_t OnesIn(const uint8_t* Row, int32_t X0, int32_t X1) {
    const int32_t B0 = X0 >> 3, B1 = X1 >> 3;
    const uint8_t Head = uint8_t(0xFFu >> (X0 & 7));
    const uint8_t Tail = uint8_t(0xFFu << (7 - (X1 & 7)));
    if (B0 == B1) return std::popcount(uint8_t(Row[B0] & Head & Tail));
    int64_t Ones = std::popcount(uint8_t(Row[B0] & Head)) + std::popcount(uint8_t(Row[B1] & Tail));
    int32_t b = B0 + 1;
    for (; b + 8 <= B1; b += 8) {
        uint64_t Word;
        std::memcpy(&Word, Row + b, sizeof Word);
        Ones += std::popcount(Word);
    }
    for (; b < B1; ++b)
        Ones += std::popcount(Row[b]);
    return Ones;
}

// One band made ready: each edge's sine and cosine, the cells' colours.
struct TBand {
    const TBandPlan* Plan = nullptr;
    int32_t Cells = 0;
    double CellAngle = 360.0;
    std::vector<double> Sin, Cos;  // edge i begins cell i + 1
    std::vector<uint8_t> WhiteBit;  // the bit each cell's pixels should have
};

using TFound = std::map<int32_t, TBandCell>;  // by cell, from 0

class TBandReader {
public:
    TBandReader(const TBitmap& Image, int32_t CentreX, int32_t CentreY, const TBand& Band,
                TFound& Found)
        : FImage(Image), FCentreX(CentreX), FCentreY(CentreY), FBand(Band), FFound(Found) {}

    void ReadRow(int32_t y) const {
        const TBandPlan& Plan = *FBand.Plan;
        const double Py = FCentreY - y;
        const double Outer2 = Plan.OuterRadius * Plan.OuterRadius;
        if (Py * Py > Outer2) return;
        const double A = std::sqrt(Outer2 - Py * Py);
        const double Inner2 = Plan.InnerRadius * Plan.InnerRadius;
        if (Py * Py < Inner2) {
            const double B = std::sqrt(Inner2 - Py * Py);
            ReadSegment(y, Py, -A, -B);
            ReadSegment(y, Py, B, A);
        } else {
            ReadSegment(y, Py, -A, A);
        }
    }

private:
    // The pixels of row y from Px0 to Px1 (x from the centre), cell by cell.
    void ReadSegment(int32_t y, double Py, double Px0, double Px1) const {
        const int32_t N = FBand.Cells;
        int64_t First = 0, Last = N - 1;
        if (N > 2) {
            // The row's angles run one way from one end to the other: only the
            // cells between them (and one more each side) are met.
            auto Degrees = [&](double Px) {
                const double D = std::atan2(Py, Px) * DegreesPerRadian;
                return D < 0.0 ? D + 360.0 : D;
            };
            const double D0 = Degrees(Px0), D1 = Degrees(Px1);
            First = int64_t(std::floor((std::min(D0, D1) - FBand.Plan->Offset) / FBand.CellAngle)) - 1;
            Last = int64_t(std::floor((std::max(D0, D1) - FBand.Plan->Offset) / FBand.CellAngle)) + 1;
            if (Last - First + 1 >= N) First = 0, Last = N - 1;
        }
        for (int64_t i = First; i <= Last; ++i)
            ReadCell(y, Py, Px0, Px1, int32_t(((i % N) + N) % N));
    }

    void ReadCell(int32_t y, double Py, double Lo, double Hi, int32_t Cell) const {
        if (FBand.Cells > 1) {
            const double M = FBand.Plan->Margin;
            // At least M inside the edge the cell begins at, counter-clockwise
            // of it: cos0 Py - sin0 Px >= M.
            const double S0 = FBand.Sin[size_t(Cell)], C0 = FBand.Cos[size_t(Cell)];
            if (std::abs(S0) < Level) {
                if (C0 * Py < M) return;
            } else if (S0 > 0) {
                Hi = std::min(Hi, (C0 * Py - M) / S0);
            } else {
                Lo = std::max(Lo, (C0 * Py - M) / S0);
            }
            // At least M inside the edge it ends at, clockwise of it:
            // sin1 Px - cos1 Py >= M.
            const double S1 = FBand.Sin[size_t(Cell) + 1], C1 = FBand.Cos[size_t(Cell) + 1];
            if (std::abs(S1) < Level) {
                if (-C1 * Py < M) return;
            } else if (S1 > 0) {
                Lo = std::max(Lo, (M + C1 * Py) / S1);
            } else {
                Hi = std::min(Hi, (M + C1 * Py) / S1);
            }
        }
        const double X0 = std::max(std::ceil(FCentreX + Lo), 0.0);
        const double X1 = std::min(std::floor(FCentreX + Hi), double(FImage.Width() - 1));
        if (!(X0 <= X1)) return;
        const int32_t Xa = int32_t(X0), Xb = int32_t(X1);
        const uint8_t* Row = FImage.Row(y);
        const int64_t Ones = OnesIn(Row, Xa, Xb);
        const uint8_t White = FBand.WhiteBit[size_t(Cell)];
        const int64_t Wrong = White ? int64_t(Xb - Xa + 1) - Ones : Ones;
        if (Wrong == 0) return;
        auto Bit = [&](int32_t x) { return uint8_t((Row[x >> 3] >> (7 - (x & 7))) & 1); };
        int32_t Left = Xa, Right = Xb;
        while (Bit(Left) == White)
            ++Left;
        while (Bit(Right) == White)
            --Right;
        const auto [At, New] = FFound.try_emplace(Cell);
        TBandCell& Found = At->second;
        if (New) Found = {Cell + 1, 0, 0.0, std::numeric_limits<double>::infinity(), 0.0};
        Found.Wrong += Wrong;
        for (const int32_t x : {Left, Right}) {
            const double Px = x - FCentreX;
            const double R = std::hypot(Px, Py);
            if (R < Found.Near) {
                Found.Near = R;
                const double D = std::atan2(Py, Px) * DegreesPerRadian;
                Found.Angle = D < 0.0 ? D + 360.0 : D;
            }
            Found.Far = std::max(Found.Far, R);
        }
    }

    const TBitmap& FImage;
    const int32_t FCentreX, FCentreY;
    const TBand& FBand;
    TFound& FFound;
};

TBand BandOf(const TBandPlan& Plan, TColor Filled) {
    TBand Band;
    Band.Plan = &Plan;
    Band.Cells = std::max<int32_t>(int32_t(Plan.Expected.size()), 1);
    Band.CellAngle = 360.0 / Band.Cells;
    for (int32_t i = 0; i <= Band.Cells; ++i) {
        const double Radians = (CellEdgeAngle(Band.Cells, i) + Plan.Offset) / DegreesPerRadian;
        Band.Sin.push_back(std::sin(Radians));
        Band.Cos.push_back(std::cos(Radians));
    }
    for (int32_t i = 0; i < Band.Cells; ++i) {
        const bool CellFilled = i < int32_t(Plan.Expected.size()) && Plan.Expected[size_t(i)] == '1';
        Band.WhiteBit.push_back(uint8_t((CellFilled ? Filled : TColor(1 - int(Filled))) == clWhite));
    }
    return Band;
}

// B's findings added to A's.
void Merge(TFound& A, const TFound& B) {
    for (const auto& [Cell, Found] : B) {
        const auto [At, New] = A.emplace(Cell, Found);
        if (New) continue;
        TBandCell& Into = At->second;
        Into.Wrong += Found.Wrong;
        if (Found.Near < Into.Near || (Found.Near == Into.Near && Found.Angle < Into.Angle)) {
            Into.Near = Found.Near;
            Into.Angle = Found.Angle;
        }
        Into.Far = std::max(Into.Far, Found.Far);
    }
}

}  // namespace

std::vector<std::vector<TBandCell>> ReadBands(const TBitmap& Image, int32_t CentreX,
                                              int32_t CentreY, TColor Filled,
                                              std::span<const TBandPlan> Plans) {
    std::vector<TBand> Bands;
    double Outermost = 0.0;
    for (const TBandPlan& Plan : Plans) {
        Bands.push_back(BandOf(Plan, Filled));
        if (Plan.OuterRadius > Plan.InnerRadius) Outermost = std::max(Outermost, Plan.OuterRadius);
    }
    const int32_t Top = std::max<int32_t>(CentreY - int32_t(std::ceil(Outermost)), 0);
    const int32_t Bottom =
        std::min<int32_t>(CentreY + int32_t(std::ceil(Outermost)), Image.Height() - 1);
    const int32_t Rows = Bottom - Top + 1;
    const int32_t Threads = Rows < 4 * RowsPerBlock
                                ? 1
                                : int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));

    std::vector<std::vector<TFound>> Found(size_t(Threads), std::vector<TFound>(Bands.size()));
    auto Work = [&](int32_t t) {
        for (int32_t Block = Top + t * RowsPerBlock; Block <= Bottom;
             Block += Threads * RowsPerBlock)
            for (int32_t y = Block; y < Block + RowsPerBlock && y <= Bottom; ++y)
                for (size_t b = 0; b < Bands.size(); ++b)
                    if (Bands[b].Plan->OuterRadius > Bands[b].Plan->InnerRadius)
                        TBandReader(Image, CentreX, CentreY, Bands[b], Found[size_t(t)][b])
                            .ReadRow(y);
    };
    if (Rows > 0) {
        std::vector<std::jthread> Helpers;
        for (int32_t t = 1; t < Threads; ++t)
            Helpers.emplace_back(Work, t);
        Work(0);
    }

    std::vector<std::vector<TBandCell>> Cells(Bands.size());
    for (size_t b = 0; b < Bands.size(); ++b) {
        for (int32_t t = 1; t < Threads; ++t)
            Merge(Found[0][b], Found[size_t(t)][b]);
        for (const auto& [Cell, Damage] : Found[0][b])
            Cells[b].push_back(Damage);
    }
    return Cells;
}

namespace {

// The stretch read beside an edge reaches this far past the margin, into the
// cells on either side, where their colour is sure.
constexpr double EdgeReachPastMargin = 1.5;
// An edge's crossings are placed to within half a pixel each, and come true on
// average only where the edge meets the lines at every place between two
// pixel centres alike. One along a row or a column, or at 45 degrees, meets
// them all at one place, and its crossings lie up to half a pixel off
// together: an edge is placed only where that could shift their mean by no
// more than this, wherever it lay.
constexpr double PlacedBiasPixels = 0.1;
// Where an edge meets its lines between two pixel centres, counted in bins.
constexpr int PhaseBins = 32;

// The most by which the crossings of an edge meeting its lines at these
// places could be off together, wherever the edge lay: each crossing lies
// half a pixel past the pixel centre before it, which is 0.5 - the place off.
double PhaseBias(const std::array<int32_t, PhaseBins>& Bins) {
    int64_t Lines = 0;
    for (const int32_t Count : Bins)
        Lines += Count;
    if (Lines == 0) return 0.5;
    double Worst = 0.0;
    for (int Shift = 0; Shift < PhaseBins; ++Shift) {
        double Sum = 0.0;
        for (int b = 0; b < PhaseBins; ++b) {
            const double Place = (((b + Shift) % PhaseBins) + 0.5) / PhaseBins;
            Sum += Bins[size_t(b)] * (0.5 - Place);
        }
        Worst = std::max(Worst, std::abs(Sum) / double(Lines));
    }
    return Worst;
}

// The pixel lines read across an edge: rows across those nearer the vertical,
// columns across the others, so that each line meets the edge at 45 degrees or
// more.
enum class TLineAxis { Row, Column };

// The colour changes along one pixel line across an edge, read counter-
// clockwise: every pixel of the line within Reach of the edge and within the
// band. Where the first change lies, in pixels from the centre.
struct TLineAcross {
    int32_t Changes = 0;
    double X = 0.0, Y = 0.0;
};

// The pixels of one line across an edge: B from From to To, read in steps of
// Step, on line A (a row's height or a column's place, from the centre,
// upwards and rightwards).
struct TLineSpan {
    TLineAxis Axis = TLineAxis::Row;
    int32_t A = 0, From = 0, To = 0, Step = 1;
};

// Pixel by pixel, leaving out those outside the band or the image (the latter
// read as 0).
TLineAcross ChangesPixelByPixel(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                                const TBandPlan& Plan, const TLineSpan& Span) {
    const bool Rows = Span.Axis == TLineAxis::Row;
    const double Inner2 = Plan.InnerRadius * Plan.InnerRadius;
    const double Outer2 = Plan.OuterRadius * Plan.OuterRadius;
    const double A2 = double(Span.A) * Span.A;
    const int32_t W = Image.Width(), H = Image.Height();
    TLineAcross Line;
    int Last = -1;
    for (int32_t B = Span.From; B != Span.To + Span.Step; B += Span.Step) {
        const double R2 = A2 + double(B) * B;
        if (R2 < Inner2 || R2 > Outer2) continue;
        const int32_t Px = CentreX + (Rows ? B : Span.A), Py = CentreY - (Rows ? Span.A : B);
        int Colour = 0;
        if (Px >= 0 && Py >= 0 && Px < W && Py < H)
            Colour = (Image.Row(Py)[Px >> 3] >> (7 - (Px & 7))) & 1;
        if (Last >= 0 && Colour != Last && Line.Changes++ == 0) {
            const double Mid = B - Span.Step / 2.0;
            Line.X = Rows ? Mid : Span.A;
            Line.Y = Rows ? Span.A : Mid;
        }
        Last = Colour;
    }
    return Line;
}

// Widest stretch of a row read at once: it lies in the eight bytes loaded.
constexpr int32_t WordPixels = 56;

// A stretch of a line wholly inside the band and the image, its pixels taken
// as the bits of one word, the lowest B the top bit: a change is a 1 where a
// pixel differs from the next.
TLineAcross ChangesInWord(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                          const TLineSpan& Span) {
    const int32_t Lo = std::min(Span.From, Span.To), Hi = std::max(Span.From, Span.To);
    const int32_t Pixels = Hi - Lo + 1;
    uint64_t Word = 0;
    if (Span.Axis == TLineAxis::Row) {
        const int32_t X0 = CentreX + Lo;
        const uint8_t* Row = Image.Row(CentreY - Span.A) + (X0 >> 3);
        for (int32_t b = 0; b < 8; ++b)
            Word = Word << 8 | Row[b];
        Word <<= (X0 & 7);
    } else {
        // Up the column, from row CentreY - Lo: the rows lie bottom-up in memory.
        const int32_t X = CentreX + Span.A;
        const uint8_t* Byte = Image.Row(CentreY - Lo) + (X >> 3);
        const int Shift = 7 - (X & 7);
        for (int32_t p = 0; p < Pixels; ++p, Byte += Image.Stride())
            Word |= uint64_t((*Byte >> Shift) & 1) << (63 - p);
    }
    TLineAcross Line;
    if (Pixels < 2) return Line;
    const uint64_t Diff = (Word ^ (Word << 1)) & (~uint64_t(0) << (65 - Pixels));
    Line.Changes = std::popcount(Diff);
    if (Diff == 0) return Line;
    // The first change met, from the low end or from the high: between pixels
    // k and k + 1 of the stretch.
    const int32_t k = Span.Step > 0 ? std::countl_zero(Diff) : 63 - std::countr_zero(Diff);
    const double Mid = Lo + k + 0.5;
    Line.X = Span.Axis == TLineAxis::Row ? Mid : Span.A;
    Line.Y = Span.Axis == TLineAxis::Row ? Span.A : Mid;
    return Line;
}

// The colour changes along one line across an edge.
TLineAcross ChangesAcross(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                          const TBandPlan& Plan, const TLineSpan& Span) {
    const int32_t Lo = std::min(Span.From, Span.To), Hi = std::max(Span.From, Span.To);
    const double A2 = double(Span.A) * Span.A;
    const double Inner2 = Plan.InnerRadius * Plan.InnerRadius;
    const double Outer2 = Plan.OuterRadius * Plan.OuterRadius;
    // B squared is largest at an end, smallest at an end or at 0.
    const double Most = std::max(double(Lo) * Lo, double(Hi) * Hi);
    const double Least = Lo <= 0 && Hi >= 0 ? 0.0 : std::min(double(Lo) * Lo, double(Hi) * Hi);
    const bool Rows = Span.Axis == TLineAxis::Row;
    // The line's pixels: x from X0 to X1, y from Y0 to Y1.
    const int32_t X0 = CentreX + (Rows ? Lo : Span.A), X1 = CentreX + (Rows ? Hi : Span.A);
    const int32_t Y0 = CentreY - (Rows ? Span.A : Hi), Y1 = CentreY - (Rows ? Span.A : Lo);
    if (A2 + Least >= Inner2 && A2 + Most <= Outer2 && Hi - Lo < WordPixels && X0 >= 0 &&
        Y0 >= 0 && X1 < Image.Width() && Y1 < Image.Height() &&
        (!Rows || size_t(X0 >> 3) + 8 <= Image.Stride()))
        return ChangesInWord(Image, CentreX, CentreY, Span);
    return ChangesPixelByPixel(Image, CentreX, CentreY, Plan, Span);
}

// The whole number at or below X.
int32_t FloorOf(double X) {
    const int32_t I = int32_t(X);
    return I - int32_t(X < I);
}

// One band's edges read by the pixel lines across them, each line counted with
// the circle (whole pixels of radius from the band's inner radius, First to
// Last) it crosses the edge on.
TEdgeRuns ReadEdges(const TBitmap& Image, int32_t CentreX, int32_t CentreY, const TBandPlan& Plan,
                    int32_t First, int32_t Last, TEdgePlaces& Places) {
    TEdgeRuns Found;
    const int32_t N = int32_t(Plan.Expected.size());
    if (N < 2 || Last < First) return Found;
    const double Reach = Plan.Margin + EdgeReachPastMargin;
    const size_t Circles = size_t(Last - First + 1);
    std::vector<int32_t> Extra(Circles, 0);
    std::vector<double> FirstAngle(Circles, 0.0);
    // Where the cells are too narrow for a core on each side, nothing is sure;
    // a band with no such circle has no edge to read (and its lines would run
    // from the band back to where cells would be wide enough).
    const double SureFrom = std::ceil(N * Reach / std::numbers::pi - Plan.InnerRadius - 1e-9);
    if (SureFrom > Last) return Found;
    const int32_t Sure = std::max<int32_t>(First, int32_t(SureFrom));
    struct TEdge {
        bool Differ;
        TLineAxis Axis;
        double Along;  // line A crosses the edge at A / Along pixels from the centre
        double Kb, Ka;  // a pixel lies Kb B + Ka A counter-clockwise of the edge, B its place on the line
        double Outward;  // +1 where the filled run lies clockwise of the edge, -1 counter-clockwise
    };
    std::vector<TEdge> Edges;
    const double Near = Plan.InnerRadius + Sure - 0.5, Far = Plan.InnerRadius + Last + 0.5;
    for (int32_t i = 0; i < N; ++i) {
        const double Radians = (CellEdgeAngle(N, i) + Plan.Offset) / DegreesPerRadian;
        const double Cos = std::cos(Radians), Sin = std::sin(Radians);
        const bool Rows = std::abs(Sin) >= std::abs(Cos);
        Edges.push_back({Plan.Expected[size_t(i)] != Plan.Expected[size_t((i + N - 1) % N)],
                         Rows ? TLineAxis::Row : TLineAxis::Column, Rows ? Sin : Cos,
                         Rows ? -Sin : Cos, Rows ? Cos : -Sin,
                         Plan.Expected[size_t(i)] == '1' ? -1.0 : 1.0});
    }
    // Edge by edge, each line across it outwards: a line's bytes are at hand
    // from the line before.
    Places.Reach = Reach;
    for (const TEdge& Edge : Edges) {
        TEdgePlaces EdgePlaces;
        int64_t Missed = 0;
        std::array<int32_t, PhaseBins> Phases{};
        const double A0 = Near * Edge.Along, A1 = Far * Edge.Along;
        const int32_t ALast = FloorOf(std::max(A0, A1));
        for (int32_t A = -FloorOf(-std::min(A0, A1)); A <= ALast; ++A) {
            // The nearest circle: rounded half up.
            const double Above = A / Edge.Along - Plan.InnerRadius + 0.5;
            if (Above < 0.0) continue;
            const int32_t c = int32_t(Above);
            if (c < Sure || c > Last) continue;
            // The pixels within Reach of the edge: Kb B + Ka A from -Reach to Reach.
            const double B0 = (-Edge.Ka * A - Reach) / Edge.Kb;
            const double B1 = (-Edge.Ka * A + Reach) / Edge.Kb;
            TLineSpan Span{Edge.Axis, A, -FloorOf(-std::min(B0, B1)), FloorOf(std::max(B0, B1)),
                           Edge.Kb > 0 ? 1 : -1};
            if (Span.Step < 0) std::swap(Span.From, Span.To);
            const TLineAcross Line = ChangesAcross(Image, CentreX, CentreY, Plan, Span);
            if (Edge.Differ && Line.Changes == 0) ++Missed;
            if (Edge.Differ && Line.Changes == 1) {
                const bool Rows = Edge.Axis == TLineAxis::Row;
                const double B = Rows ? Line.X : Line.Y;
                EdgePlaces.Add(Edge.Outward * (Edge.Kb * B + Edge.Ka * A));
                // Where the designed edge meets the line, past a pixel centre.
                const double Meets = -Edge.Ka * A / Edge.Kb;
                Phases[size_t(std::min(int((Meets - std::floor(Meets)) * PhaseBins), PhaseBins - 1))] += 1;
            }
            const int32_t Over = Line.Changes - int32_t(Edge.Differ);
            if (Over <= 0) continue;
            const size_t k = size_t(c - First);
            if (Extra[k] == 0) FirstAngle[k] = std::atan2(Line.Y, Line.X) * DegreesPerRadian;
            Extra[k] += (Over + 1) / 2;
        }
        if (PhaseBias(Phases) * std::abs(Edge.Kb) <= PlacedBiasPixels) Places.Merge(EdgePlaces);
        Places.Missed += Missed;
    }
    for (size_t k = 0; k < Circles; ++k) {
        if (Extra[k] == 0) continue;
        if (Found.Circles++ == 0) {
            Found.Near = Plan.InnerRadius + First + double(k);
            Found.Angle = FirstAngle[k] < 0.0 ? FirstAngle[k] + 360.0 : FirstAngle[k];
        }
        Found.Far = Plan.InnerRadius + First + double(k);
        Found.Extra += Extra[k];
    }
    return Found;
}

}  // namespace

void TEdgePlaces::Add(double Outward) {
    Least = Lines == 0 ? Outward : std::min(Least, Outward);
    Most = Lines == 0 ? Outward : std::max(Most, Outward);
    ++Lines;
    Sum += Outward;
    SumSquares += Outward * Outward;
}

void TEdgePlaces::Merge(const TEdgePlaces& Other) {
    Missed += Other.Missed;
    Reach = std::max(Reach, Other.Reach);
    if (Other.Lines == 0) return;
    Least = Lines == 0 ? Other.Least : std::min(Least, Other.Least);
    Most = Lines == 0 ? Other.Most : std::max(Most, Other.Most);
    Lines += Other.Lines;
    Sum += Other.Sum;
    SumSquares += Other.SumSquares;
}

double TEdgePlaces::Deviation() const {
    if (Lines < 2) return 0.0;
    const double M = Mean();
    return std::sqrt(std::max(SumSquares / double(Lines) - M * M, 0.0));
}

double TEdgePlaces::Largest() const {
    if (Lines == 0) return 0.0;
    const double M = Mean();
    return std::max(Most - M, M - Least);
}

std::vector<TEdgeRuns> ReadBandEdges(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                                     std::span<const TBandPlan> Plans,
                                     std::vector<TEdgePlaces>* Places) {
    std::vector<TEdgeRuns> Found(Plans.size());
    // Each band's circles in two halves or more, so that the threads share the work.
    const int32_t Threads = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    struct TPart {
        size_t Band;
        int32_t First, Last;
    };
    std::vector<TPart> Parts;
    for (size_t b = 0; b < Plans.size(); ++b) {
        const int32_t Circles = int32_t(std::floor(Plans[b].OuterRadius - Plans[b].InnerRadius)) + 1;
        if (Circles < 1 || Plans[b].Expected.size() < 2) continue;
        const int32_t Per = (Circles + Threads - 1) / Threads;
        for (int32_t c = 0; c < Circles; c += Per)
            Parts.push_back({b, c, std::min(c + Per, Circles) - 1});
    }
    std::vector<TEdgeRuns> PartFound(Parts.size());
    std::vector<TEdgePlaces> PartPlaces(Parts.size());
    auto Work = [&](int32_t t) {
        for (size_t p = size_t(t); p < Parts.size(); p += size_t(Threads))
            PartFound[p] = ReadEdges(Image, CentreX, CentreY, Plans[Parts[p].Band],
                                     Parts[p].First, Parts[p].Last, PartPlaces[p]);
    };
    {
        std::vector<std::jthread> Helpers;
        for (int32_t t = 1; t < Threads && size_t(t) < Parts.size(); ++t)
            Helpers.emplace_back(Work, t);
        Work(0);
    }
    if (Places) {
        Places->assign(Plans.size(), {});
        for (size_t p = 0; p < Parts.size(); ++p)
            (*Places)[Parts[p].Band].Merge(PartPlaces[p]);
    }
    // The parts of a band in order of radius: the first found is the nearest.
    for (size_t p = 0; p < Parts.size(); ++p) {
        const TEdgeRuns& Part = PartFound[p];
        if (Part.Circles == 0) continue;
        TEdgeRuns& Into = Found[Parts[p].Band];
        if (Into.Circles == 0) {
            Into.Near = Part.Near;
            Into.Angle = Part.Angle;
        }
        Into.Circles += Part.Circles;
        Into.Extra += Part.Extra;
        Into.Far = Part.Far;
    }
    return Found;
}

}  // namespace pulsedisc
