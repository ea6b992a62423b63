#include "uOuterRing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace pulsedisc {

namespace {

// Rays are cast this far off the axes only, where the image has room beyond
// the outer edge: up to RayTurn degrees either side of each diagonal.
constexpr double RayTurn = 30.0;
constexpr int RaysPerQuadrant = 25;
// Each ray comes in from this far out and gives up this far in, as fractions
// of the designed radius.
constexpr double RayStart = 1.15, RayEnd = 0.85;
constexpr double StepPixels = 0.25;
// Points further than this from the first circle are left out of the second.
constexpr double OutlierPixels = 2.0;
// Fewer points than this, or a quadrant without any, and the fit is not trusted.
constexpr int32_t LeastPoints = 24;

using TPoint = TEdgePoint;

}  // namespace

std::optional<TOuterRing> FitCircle(const std::vector<TEdgePoint>& Points) {
    if (int32_t(Points.size()) < 3) return std::nullopt;
    // The normal equations, taken about the points' mean for accuracy.
    double Mx = 0.0, My = 0.0;
    for (const TPoint& P : Points)
        Mx += P.X, My += P.Y;
    Mx /= double(Points.size());
    My /= double(Points.size());
    double Sxx = 0, Sxy = 0, Syy = 0, Sxz = 0, Syz = 0;
    for (const TPoint& P : Points) {
        const double X = P.X - Mx, Y = P.Y - My, Z = X * X + Y * Y;
        Sxx += X * X, Sxy += X * Y, Syy += Y * Y, Sxz += X * Z, Syz += Y * Z;
    }
    // With the mean at 0: 2 Sxx a + 2 Sxy b = Sxz, 2 Sxy a + 2 Syy b = Syz.
    const double Det = 4.0 * (Sxx * Syy - Sxy * Sxy);
    if (std::abs(Det) < 1e-9) return std::nullopt;
    const double A = 2.0 * (Sxz * Syy - Syz * Sxy) / Det;
    const double B = 2.0 * (Syz * Sxx - Sxz * Sxy) / Det;
    double R2 = 0.0;
    for (const TPoint& P : Points)
        R2 += (P.X - Mx - A) * (P.X - Mx - A) + (P.Y - My - B) * (P.Y - My - B);
    return TOuterRing{Mx + A, My + B, std::sqrt(R2 / double(Points.size())),
                      int32_t(Points.size())};
}

std::optional<TOuterRing> FitOuterRing(const TBitmap& Image, int32_t CentreX, int32_t CentreY,
                                       double Radius, TColor Filled) {
    if (Radius < 8.0) return std::nullopt;
    std::vector<TPoint> Points;
    std::array<int32_t, 4> InQuadrant{};
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i < RaysPerQuadrant; ++i) {
            const double Degrees =
                45.0 + 90.0 * q + RayTurn * (2.0 * i / (RaysPerQuadrant - 1) - 1.0);
            const double C = std::cos(Degrees * std::numbers::pi / 180.0);
            const double S = std::sin(Degrees * std::numbers::pi / 180.0);
            bool Outside = false;
            for (double R = RayStart * Radius; R >= RayEnd * Radius; R -= StepPixels) {
                const double X = CentreX + R * C, Y = CentreY - R * S;
                const long Px = std::lrint(X), Py = std::lrint(Y);
                if (Px < 0 || Py < 0 || Px >= Image.Width() || Py >= Image.Height()) continue;
                if (Image.Pixel(int(Px), int(Py)) != Filled) {
                    Outside = true;
                    continue;
                }
                // The wheel's colour met coming in from outside: the edge lies
                // half a step further out.
                if (Outside) {
                    const double Edge = R + StepPixels / 2.0;
                    Points.push_back({CentreX + Edge * C, CentreY - Edge * S});
                    ++InQuadrant[size_t(q)];
                }
                break;
            }
        }
    std::optional<TOuterRing> First = FitCircle(Points);
    if (!First) return std::nullopt;
    std::erase_if(Points, [&](const TPoint& P) {
        return std::abs(std::hypot(P.X - First->CentreX, P.Y - First->CentreY) - First->Radius) >
               OutlierPixels;
    });
    if (int32_t(Points.size()) < LeastPoints ||
        std::any_of(InQuadrant.begin(), InQuadrant.end(), [](int32_t n) { return n == 0; }))
        return std::nullopt;
    return FitCircle(Points);
}

}  // namespace pulsedisc
