#include "uScanRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "uOuterRing.h"

namespace pulsedisc {

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
// The centre is first guessed from the filled pixels on a grid of about this
// many points a side.
constexpr int32_t GuessGrid = 1000;
// Rays cast round the first guess, and round the first ring found.
constexpr int32_t CoarseRays = 360;
constexpr int32_t FineRays = 1440;
// The fine rays search this share of the first ring's radius either side of
// it, in steps of a quarter pixel; an edge needs a second step filled.
constexpr double FineReach = 0.08;
constexpr double FineStep = 0.25;
constexpr int32_t FineRun = 1;
// Points further off the fitted circle than this many times the median
// distance (and at least MinOutlierPixels) are dropped and the circle fitted again.
constexpr double OutlierMedians = 3.0;
constexpr double MinOutlierPixels = 1.0;
constexpr int32_t FitRounds = 3;
// Fewer points than this and no ring is found at all.
constexpr int32_t LeastPoints = 24;
// Points further inside the circle than this share of its radius are left
// out when the outermost circle is sought, for at most so many rounds.
constexpr double EnvelopeReach = 0.04;
constexpr int32_t EnvelopeRounds = 4;
// A ring less round than this is taken as round: not a scanner's pixels.
constexpr double MaxAspect = 1.03;
// A ring found on fewer of the fine rays than this share, or leaving a wider
// arc than this without points, is not trusted to give the scale.
constexpr double TrustedRayShare = 0.25;
constexpr double TrustedGapDegrees = 45.0;

// A scan read at a point between pixel middles, the four nearest pixels
// weighed; outside the scan it is white. X and Y count from the top left
// corner, so a pixel's middle is at (x + 0.5, y + 0.5).
class TGreySampler {
public:
    explicit TGreySampler(const TGreyImage& Image) : FImage(Image) {}
    double At(double X, double Y) const {
        const double Fx = X - 0.5, Fy = Y - 0.5;
        const double X0 = std::floor(Fx), Y0 = std::floor(Fy);
        const double Ax = Fx - X0, Ay = Fy - Y0;
        const int32_t x = int32_t(X0), y = int32_t(Y0);
        return (1 - Ay) * ((1 - Ax) * Pixel(x, y) + Ax * Pixel(x + 1, y)) +
               Ay * ((1 - Ax) * Pixel(x, y + 1) + Ax * Pixel(x + 1, y + 1));
    }
    double Pixel(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= FImage.Width() || y >= FImage.Height()) return 255.0;
        return FImage.At(x, y);
    }
    // The mean of the 3 x 3 pixels about (x, y): a lone speck of dust is lost in it.
    double Mean(int32_t x, int32_t y) const {
        double Sum = 0.0;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                Sum += Pixel(x + dx, y + dy);
        return Sum / 9.0;
    }

private:
    const TGreyImage& FImage;
};

// A circle and the points it was fitted to.
struct TFit {
    TOuterRing Ring;
    std::vector<TEdgePoint> Kept;
};

// The circle through Points, fitted again without the points furthest off it.
std::optional<TFit> RobustFit(std::vector<TEdgePoint> Points) {
    std::optional<TOuterRing> Ring;
    for (int Round = 0; Round < FitRounds; ++Round) {
        if (int32_t(Points.size()) < LeastPoints) return std::nullopt;
        Ring = FitCircle(Points);
        if (!Ring) return std::nullopt;
        std::vector<double> Off;
        for (const TEdgePoint& P : Points)
            Off.push_back(
                std::abs(std::hypot(P.X - Ring->CentreX, P.Y - Ring->CentreY) - Ring->Radius));
        std::vector<double> Sorted = Off;
        std::nth_element(Sorted.begin(), Sorted.begin() + ptrdiff_t(Sorted.size() / 2),
                         Sorted.end());
        const double Limit = std::max(MinOutlierPixels, OutlierMedians * Sorted[Sorted.size() / 2]);
        std::vector<TEdgePoint> Kept;
        for (size_t i = 0; i < Points.size(); ++i)
            if (Off[i] <= Limit) Kept.push_back(Points[i]);
        if (Kept.size() == Points.size()) break;
        Points = std::move(Kept);
    }
    return TFit{*Ring, std::move(Points)};
}

// The outermost circle the points make. A ray down a clear cell that reaches
// the outer edge (an exact drawing's hairline outline lost in the scan) stops
// further in, and as many rays may do so as meet the edge: the points well
// inside the circle fitted are left out and it is fitted again, until none are.
std::optional<TFit> OuterFit(const std::vector<TEdgePoint>& Points) {
    std::optional<TFit> Fit = RobustFit(Points);
    for (int Round = 0; Fit && Round < EnvelopeRounds; ++Round) {
        const double Inside = Fit->Ring.Radius * (1.0 - EnvelopeReach);
        std::vector<TEdgePoint> Outer;
        for (const TEdgePoint& P : Points)
            if (std::hypot(P.X - Fit->Ring.CentreX, P.Y - Fit->Ring.CentreY) >= Inside)
                Outer.push_back(P);
        if (Outer.size() == Points.size()) break;
        std::optional<TFit> Next = RobustFit(Outer);
        if (!Next || Next->Ring.Radius <= Fit->Ring.Radius) break;
        Fit = std::move(Next);
    }
    return Fit;
}

// The ellipse with axes along x and y through Points (u² + b v² + d u + e v +
// f = 0 about their mean, by least squares): its centre and half-axes; none
// when the equations are singular or it is no ellipse.
struct TAxisEllipse {
    double CentreX, CentreY, RadiusX, RadiusY;
};
std::optional<TAxisEllipse> FitAxisEllipse(const std::vector<TEdgePoint>& Points) {
    if (Points.size() < 5) return std::nullopt;
    double Mx = 0.0, My = 0.0;
    for (const TEdgePoint& P : Points)
        Mx += P.X, My += P.Y;
    Mx /= double(Points.size());
    My /= double(Points.size());
    // The normal equations for (b, d, e, f), each row's terms (v², u, v, 1) against -u².
    double A[4][5] = {};
    for (const TEdgePoint& P : Points) {
        const double U = P.X - Mx, V = P.Y - My;
        const double Row[4] = {V * V, U, V, 1.0};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                A[i][j] += Row[i] * Row[j];
            A[i][4] -= Row[i] * U * U;
        }
    }
    for (int c = 0; c < 4; ++c) {  // Gauss-Jordan, the largest pivot first
        int Pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(A[r][c]) > std::abs(A[Pivot][c])) Pivot = r;
        if (std::abs(A[Pivot][c]) < 1e-12) return std::nullopt;
        std::swap(A[c], A[Pivot]);
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                const double F = A[r][c] / A[c][c];
                for (int j = c; j < 5; ++j)
                    A[r][j] -= F * A[c][j];
            }
    }
    const double B = A[0][4] / A[0][0], D = A[1][4] / A[1][1], E = A[2][4] / A[2][2],
                 F = A[3][4] / A[3][3];
    if (B <= 0.0) return std::nullopt;
    const double U0 = -D / 2.0, V0 = -E / (2.0 * B);
    const double Rx2 = U0 * U0 + B * V0 * V0 - F;
    if (Rx2 <= 0.0) return std::nullopt;
    return TAxisEllipse{Mx + U0, My + V0, std::sqrt(Rx2), std::sqrt(Rx2 / B)};
}

// The widest arc of the circle about (CentreX, CentreY) without any of Points, degrees.
double WidestGap(const std::vector<TEdgePoint>& Points, double CentreX, double CentreY) {
    if (Points.empty()) return 360.0;
    std::vector<double> Angles;
    for (const TEdgePoint& P : Points)
        Angles.push_back(std::atan2(CentreY - P.Y, P.X - CentreX) / RadiansPerDegree);
    std::sort(Angles.begin(), Angles.end());
    double Widest = Angles.front() + 360.0 - Angles.back();
    for (size_t i = 1; i < Angles.size(); ++i)
        Widest = std::max(Widest, Angles[i] - Angles[i - 1]);
    return Widest;
}

}  // namespace

std::optional<TRingFound> FindScanRing(const TGreyImage& Scan, int32_t Threshold, bool DarkFilled) {
    const int32_t W = Scan.Width(), H = Scan.Height();
    if (W < 8 || H < 8) return std::nullopt;
    const double Level = Threshold + 0.5;
    auto Filled = [&](double Grey) { return DarkFilled ? Grey < Level : Grey > Level; };

    // The first guess: the middle of the filled pixels.
    const int32_t Step = std::max(1, std::max(W, H) / GuessGrid);
    double SumX = 0.0, SumY = 0.0, Count = 0.0;
    for (int32_t y = Step / 2; y < H; y += Step)
        for (int32_t x = Step / 2; x < W; x += Step)
            if (Filled(Scan.At(x, y))) SumX += x + 0.5, SumY += y + 0.5, Count += 1.0;
    if (Count == 0.0) return std::nullopt;
    const double GuessX = SumX / Count, GuessY = SumY / Count;

    // Each ray comes in from the scan's edge and stops where it first meets
    // filled pixels (in the mean of 3 x 3), having crossed clear ones before.
    const TGreySampler Sampler(Scan);
    std::vector<TEdgePoint> Points;
    for (int32_t i = 0; i < CoarseRays; ++i) {
        const double C = std::cos(2.0 * std::numbers::pi * i / CoarseRays);
        const double S = -std::sin(2.0 * std::numbers::pi * i / CoarseRays);
        // The distance at which the ray leaves the scan.
        double Far = 1e300;
        if (C > 0) Far = std::min(Far, (W - GuessX) / C);
        if (C < 0) Far = std::min(Far, -GuessX / C);
        if (S > 0) Far = std::min(Far, (H - GuessY) / S);
        if (S < 0) Far = std::min(Far, -GuessY / S);
        bool Outside = false;
        for (double R = std::floor(Far) - 0.5; R > 0.0; R -= 1.0) {
            const int32_t x = int32_t(std::floor(GuessX + R * C));
            const int32_t y = int32_t(std::floor(GuessY + R * S));
            if (!Filled(Sampler.Mean(x, y))) {
                Outside = true;
                continue;
            }
            if (Outside) Points.push_back({GuessX + (R + 0.5) * C, GuessY + (R + 0.5) * S});
            break;
        }
    }
    const std::optional<TFit> CoarseFit = OuterFit(Points);
    if (!CoarseFit || CoarseFit->Ring.Radius < 4.0) return std::nullopt;
    const TOuterRing* Coarse = &CoarseFit->Ring;

    // Then rays round the ring found, a quarter pixel at a time, the edge put
    // where the grey level crosses the threshold.
    Points.clear();
    const double From = Coarse->Radius * (1.0 + FineReach) + 2.0;
    const double To = Coarse->Radius * (1.0 - FineReach) - 2.0;
    for (int32_t i = 0; i < FineRays; ++i) {
        const double C = std::cos(2.0 * std::numbers::pi * i / FineRays);
        const double S = -std::sin(2.0 * std::numbers::pi * i / FineRays);
        double Before = Sampler.At(Coarse->CentreX + From * C, Coarse->CentreY + From * S);
        bool Outside = !Filled(Before);
        for (double R = From - FineStep; R > To && R > 0.0; R -= FineStep) {
            const double Grey = Sampler.At(Coarse->CentreX + R * C, Coarse->CentreY + R * S);
            if (!Filled(Grey)) {
                Outside = true;
                Before = Grey;
                continue;
            }
            if (!Outside) break;
            bool Solid = true;
            for (int32_t j = 1; j <= FineRun && Solid; ++j)
                Solid = Filled(Sampler.At(Coarse->CentreX + (R - j * FineStep) * C,
                                          Coarse->CentreY + (R - j * FineStep) * S));
            if (!Solid) {
                Before = Grey;
                continue;
            }
            // Where the level lies between this step and the one before it.
            const double Share = std::clamp((Before - Level) / (Before - Grey), 0.0, 1.0);
            const double Edge = R + FineStep * (1.0 - Share);
            Points.push_back({Coarse->CentreX + Edge * C, Coarse->CentreY + Edge * S});
            break;
        }
    }
    const std::optional<TFit> Fine = OuterFit(Points);
    if (!Fine) return std::nullopt;
    const TOuterRing& Ring = Fine->Ring;
    const double Gap = WidestGap(Fine->Kept, Ring.CentreX, Ring.CentreY);
    const TRingDoubt Doubt = Ring.Points < TrustedRayShare * FineRays ? TRingDoubt::FewPoints
                             : Gap > TrustedGapDegrees                ? TRingDoubt::PartCircle
                                                                      : TRingDoubt::None;
    TRingFound Found{Ring.CentreX, Ring.CentreY, Ring.Radius, 1.0, Ring.Points, Doubt, Gap};
    // A scanner's pixels a little taller than wide show the ring as an
    // ellipse along the scan's axes.
    if (const auto Ellipse = FitAxisEllipse(Fine->Kept)) {
        const double Aspect = Ellipse->RadiusY / Ellipse->RadiusX;
        if (Aspect < MaxAspect && Aspect > 1.0 / MaxAspect) {
            Found.CentreX = Ellipse->CentreX;
            Found.CentreY = Ellipse->CentreY;
            Found.Radius = std::sqrt(Ellipse->RadiusX * Ellipse->RadiusY);
            Found.Aspect = Aspect;
        }
    }
    return Found;
}

namespace {

// Runs Work(y) for every y below Rows, the rows shared out between threads in turn.
template <typename TWork>
void ForEachRow(int32_t Rows, const TWork& Work) {
    const unsigned Threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> Pool;
    for (unsigned t = 1; t < Threads; ++t)
        Pool.emplace_back([&, t] {
            for (int32_t y = int32_t(t); y < Rows; y += int32_t(Threads))
                Work(y);
        });
    for (int32_t y = 0; y < Rows; y += int32_t(Threads))
        Work(y);
    for (std::thread& T : Pool)
        T.join();
}

// Fixed-point positions in the scan: 16 bits of a pixel's fraction.
constexpr int32_t FractionBits = 16;
constexpr double FractionScale = 1 << FractionBits;
// The weights between neighbouring pixels: 8 bits.
constexpr int32_t WeightBits = 8;

}  // namespace

TSmoothedScan::TSmoothedScan(const TGreyImage& Scan)
    : FWidth(Scan.Width()), FHeight(Scan.Height()), FSums(size_t(FWidth) * size_t(FHeight)) {
    const int32_t W = FWidth, H = FHeight;
    ForEachRow(H, [&](int32_t y) {
        // Three rows summed down, then three of those sums across; the edge
        // pixels stand in for those past them.
        std::vector<uint16_t> Down(size_t(W) + 2);
        const uint8_t* A = Scan.Row(std::max(y - 1, 0));
        const uint8_t* B = Scan.Row(y);
        const uint8_t* C = Scan.Row(std::min(y + 1, H - 1));
        for (int32_t x = 0; x < W; ++x)
            Down[size_t(x) + 1] = uint16_t(A[x] + B[x] + C[x]);
        Down[0] = Down[1];
        Down[size_t(W) + 1] = Down[size_t(W)];
        uint16_t* Out = &FSums[size_t(y) * size_t(W)];
        for (int32_t x = 0; x < W; ++x)
            Out[x] = uint16_t(Down[size_t(x)] + Down[size_t(x) + 1] + Down[size_t(x) + 2]);
    });
}

TBitmap ResampleScan(const TSmoothedScan& Scan, int32_t Side, const TScanPlacement& Placement,
                     int32_t Threshold, uint8_t Outside) {
    const int32_t W = Scan.Width(), H = Scan.Height();
    TBitmap Image(Side, Side);
    // A sum of nine, weighed to WeightBits twice, against the threshold.
    // At most 9 x 255 x 2^16: in 32 bits.
    const int32_t Level = (9 * (2 * Threshold + 1)) << (2 * WeightBits - 1);
    const int32_t OutsideSum = 9 * Outside;
    const double Turn = Placement.Rotation * RadiansPerDegree;
    // An image pixel (dx, dy) from the centre, y down, turned counter-clockwise
    // as seen: (dx cos + dy sin, -dx sin + dy cos), then scaled.
    const double Cx = Placement.Scale * std::cos(Turn), Sx = Placement.Scale * std::sin(Turn);
    // Pixels not square: x scaled less and y more, or the other way.
    const double Across = 1.0 / std::sqrt(Placement.Aspect), Down = std::sqrt(Placement.Aspect);
    auto SumAt = [&](int32_t x, int32_t y) -> int32_t {
        if (x < 0 || y < 0 || x >= W || y >= H) return OutsideSum;
        return Scan.Row(y)[x];
    };
    ForEachRow(Side, [&](int32_t v) {
        uint8_t* Row = Image.Row(v);
        std::fill(Row, Row + Image.Stride(), uint8_t(0));
        const double Dy = v + 0.5 - Placement.ImageCentre;
        // Mirrored, x runs the other way along the row.
        const double Sign = Placement.Mirrored ? -1.0 : 1.0;
        const double Dx0 = Sign * (0.5 - Placement.ImageCentre);
        // The scan's point under pixel u, from the middle of pixel 0: it moves
        // by (Cx, -Sx), stretched, a pixel along the row, or back by it mirrored.
        const double X0 = Placement.ScanCentreX + Across * (Cx * Dx0 + Sx * Dy) - 0.5;
        const double Y0 = Placement.ScanCentreY + Down * (-Sx * Dx0 + Cx * Dy) - 0.5;
        const int64_t StepX = std::llround(Sign * Across * Cx * FractionScale);
        const int64_t StepY = std::llround(-Sign * Down * Sx * FractionScale);
        int64_t Xf = std::llround(X0 * FractionScale), Yf = std::llround(Y0 * FractionScale);
        for (int32_t u = 0; u < Side; ++u, Xf += StepX, Yf += StepY) {
            const int32_t x = int32_t(Xf >> FractionBits), y = int32_t(Yf >> FractionBits);
            const int32_t Ax = int32_t(Xf >> (FractionBits - WeightBits)) & ((1 << WeightBits) - 1);
            const int32_t Ay = int32_t(Yf >> (FractionBits - WeightBits)) & ((1 << WeightBits) - 1);
            int32_t P00, P01, P10, P11;
            if (x >= 0 && y >= 0 && x + 1 < W && y + 1 < H) {
                const uint16_t* P = Scan.Row(y) + x;
                P00 = P[0], P01 = P[1], P10 = P[W], P11 = P[W + 1];
            } else {
                P00 = SumAt(x, y), P01 = SumAt(x + 1, y);
                P10 = SumAt(x, y + 1), P11 = SumAt(x + 1, y + 1);
            }
            constexpr int32_t One = 1 << WeightBits;
            const int32_t Top = (One - Ax) * P00 + Ax * P01;
            const int32_t Bottom = (One - Ax) * P10 + Ax * P11;
            const int32_t Grey = (One - Ay) * Top + Ay * Bottom;
            if (Grey > Level) Row[u >> 3] |= uint8_t(0x80u >> (u & 7));
        }
    });
    return Image;
}

}  // namespace pulsedisc
