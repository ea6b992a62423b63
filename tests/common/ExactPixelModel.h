// A plain model of the exact style's pixel-centre rule, written from the
// design alone: what the exact image holds at a pixel, for the drawing's and
// the printer's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "uWheelDesign.h"

namespace pulsedisc::testing {

constexpr double ModelTie = 1e-9;  // pixels: a centre this close to an edge may go either way
constexpr double ModelPi = std::numbers::pi;

// Cell i (0-based, cyclic) of track k filled as the design lays it: Gray and
// binary codes run the other way round on a wheel counting counter-clockwise.
inline bool ModelFilled(const TWheelDesign& D, int k, int64_t i) {
    const int64_t N = D.CellCounts[k];
    i = ((i % N) + N) % N;
    const bool Reversed = (D.WheelType == wtGray || D.WheelType == wtBinary) && D.Direction == 1;
    const std::string& P = D.Patterns[k];
    const int64_t Char = Reversed ? int64_t(P.size()) - i : i + 1;  // 1-based
    return Char >= 1 && Char <= int64_t(P.size()) && P[size_t(Char - 1)] == '1';
}

// Degrees from A to B counter-clockwise, in [0, 360).
inline double Ccw(double A, double B) {
    const double D = std::fmod(B - A, 360.0);
    return D < 0 ? D + 360.0 : D;
}

// The ink at pixel offset (X, Y) from the centre pixel, y up, of the positive
// image: 1 ink, 0 paper, -1 within ModelTie of an edge. Offset in pixels.
inline int ExactModelInk(const TWheelDesign& D, double Ppi, double Offset, int X, int Y) {
    const double R = std::hypot(double(X), double(Y));
    const double Ro = D.OuterDiameter / 2.0 * Ppi, Rh = D.InnerDiameter / 2.0 * Ppi;
    const double W = (Ro - Rh) / D.TrackCount;
    // The outlines: pixels within half a pixel of the outer and hub circles.
    for (const double C : {Ro, Rh}) {
        if (std::abs(std::abs(R - C) - 0.5) < ModelTie) return -1;
        if (std::abs(R - C) < 0.5) return 1;
    }
    // The zero mark, turned pixels in from the rim at 0 degrees: not modelled
    // here (the mark's own test reads it).
    if (Y == 0 && X > 0 && X >= Ro - std::max(W / 16, 2.0) - 2) return -1;
    // The cross-hair.
    if ((X == 0 && std::abs(Y) <= Rh) || (Y == 0 && std::abs(X) <= Rh)) {
        if (std::abs(std::abs(X + Y) - Rh) < ModelTie) return -1;
        return 1;
    }
    if (R >= Ro || R < Rh) return 0;
    int k = 1;
    while (R < Ro - k * W)
        ++k;
    for (const double Edge : {Ro - (k - 1) * W, Ro - k * W})
        if (std::abs(R - Edge) < ModelTie) return -1;
    if (D.Blank[k]) return 0;
    const int64_t N = D.CellCounts[k];
    double Phi = std::atan2(double(Y), double(X)) * 180 / ModelPi;
    if (Phi < 0) Phi += 360;
    const int64_t Cell = std::min<int64_t>(int64_t(Phi * double(N) / 360.0), N - 1);
    const double Spread = std::asin(Offset / R) * 180 / ModelPi;  // each edge's move at this radius
    auto Edge = [&](int64_t i) { return 360.0 * double(i) / double(N); };
    auto Near = [&](double Degrees) { return std::abs(Degrees) * ModelPi / 180 * R < ModelTie; };
    const bool Own = ModelFilled(D, k, Cell);
    // The run of Own's colour around the cell: [First, Last] cells.
    int64_t First = Cell, Last = Cell, Steps = 0;
    while (Steps < N && ModelFilled(D, k, First - 1) == Own)
        --First, ++Steps;
    if (Steps == N) return Own ? 1 : 0;  // the whole track one colour
    while (ModelFilled(D, k, Last + 1) == Own)
        ++Last;
    const double Past = Ccw(Edge(First), Phi), Before = Ccw(Phi, Edge(Last + 1));
    if (Own) {  // in a filled run: ink unless an inward offset has left it
        if (Near(Past + Spread) || Near(Before + Spread)) return -1;
        return Past + Spread >= 0 && Before + Spread >= 0 ? 1 : 0;
    }
    // In a clear run: ink where an outward offset of a neighbouring run reaches.
    if (Near(Past - Spread) || Near(Before - Spread)) return -1;
    return Past <= Spread || Before <= Spread ? 1 : 0;
}

}  // namespace pulsedisc::testing
